#include "platform/services/services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base/trace.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(SystemServices, QuitAndUrlAreTracedAndHeadlessRunsLaunchNothing) {
  rt::Trace trace;
  trace.keepLines(true);
  rt::SystemServices sys(trace);
  EXPECT_FALSE(sys.quitRequested());
  sys.openUrl("market://details?id=");
  sys.setMultiTouch(false);
  sys.setScreenSleep(false);
  sys.quit();
  EXPECT_TRUE(sys.quitRequested());
  EXPECT_FALSE(sys.multiTouch());
  EXPECT_FALSE(sys.screenSleep());
  ASSERT_EQ(trace.lines().size(), 4u);
  EXPECT_EQ(trace.lines()[0]["ev"], "url");
  EXPECT_EQ(trace.lines()[0]["url"], "market://details?id=");
  // The whole object is compared, so an extra or missing field fails too; t is 0 because no time
  // has been set on this trace.
  EXPECT_EQ(trace.lines()[1], (nlohmann::json{{"t", 0}, {"ev", "multitouch"}, {"on", false}}));
  EXPECT_EQ(trace.lines()[2], (nlohmann::json{{"t", 0}, {"ev", "screensleep"}, {"allowed", false}}));
  EXPECT_EQ(trace.lines()[3]["ev"], "quit");
}

// The opener gets the URL as its only argument, byte for byte, with no shell in between.
TEST(SystemServices, UrlReachesTheOpenerAsOneUninterpretedArgument) {
  const testsupport::TempDir tmp("services_test");
  const fs::path dir = tmp.path();
  const fs::path opener = dir / "xdg-open";
  const fs::path got = dir / "got.txt";
  {
    std::ofstream f(opener);
    // The script writes the argument count and first argument to another name, then renames it, so
    // the wait below cannot see a half-written got.txt.
    f << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (dir / "partial").string() << "\"\nmv \""
      << (dir / "partial").string() << "\" \"" << got.string() << "\"\n";
  }
  fs::permissions(opener, fs::perms::owner_all);

  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  // The old PATH stays behind the test folder because the script itself needs mv.
  setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);

  const std::string marker = (dir / "pwned").string();
  // Through a shell, the semicolon, the substitutions or the redirection could create the marker
  // file; its absence at the end shows none of them ran.
  const std::string url = "https://example.test/a b?x=1;touch " + marker + "&y=$(touch " + marker + ")`touch " +
                          marker + "`'\"|>" + marker;
  rt::Trace trace;
  rt::SystemServices sys(trace);
  sys.setLaunchUrls(true);
  sys.openUrl(url);
  setenv("PATH", savedPath.c_str(), 1);

  // Waits for the child's side effect; this bounds a hang, it does not measure speed.
  for (int i = 0; i < 500 && !fs::exists(got); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(got));
  std::ifstream in(got);
  std::string argc, arg;
  std::getline(in, argc);
  std::getline(in, arg);
  EXPECT_EQ(argc, "1");
  EXPECT_EQ(arg, url);
  EXPECT_FALSE(fs::exists(marker));
}

}  // namespace
