/*
 * Exercises a settings store that keeps named integers in a settings.json file, using real folders
 * and real processes. Each test gets its own temporary root, opens a store on a folder beneath or
 * at it, writes values, then opens a second store there or reads the file directly to see what
 * reached the disk. Other tests plant broken files, unusable folders or a writer that is killed
 * mid-run, and check the recovery. Where a report is expected or forbidden, stderr is captured
 * around the call.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "platform/trace.h"

namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters inside this string, so it must be a mutable buffer and
    // root_ may only be taken from it afterwards.
    std::string pattern = (fs::temp_directory_path() / "settings_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    // The error_code overloads keep a failed cleanup from throwing out of the teardown.
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }
  static void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  static std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    // An empty or unopenable file yields an empty string, so callers compare contents and get a
    // mismatch instead of an exception.
    s << in.rdbuf();
    return s.str();
  }
  // Finds the set-aside copies by name prefix: rfind with position 0 can match only at the start.
  // Directory order is unspecified, so callers must not rely on which copy comes first.
  std::vector<fs::path> asideFiles(const fs::path& dir) const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind("settings.json.damaged-", 0) == 0) out.push_back(e.path());
    return out;
  }
  fs::path root_;
};

TEST_F(SettingsStoreTest, ValuesSurviveReopenAndUnwrittenKeysReadZero) {
  const fs::path dir = root_ / "deep" / "data";  // parents are created
  {
    rt::SettingsStore s;
    ASSERT_TRUE(s.open(dir.string()));
    EXPECT_EQ(s.getInt("Music"), 0);
    EXPECT_FALSE(s.hasKey("Music"));
    s.setInt("Music", 1);
    s.setInt("PolicyOff", 100);
    s.setInt("Volume", 0);
    // The lowest 32-bit int is spelled as a subtraction because 2147483648 does not fit in an int
    // literal.
    s.setInt("Low", -2147483647 - 1);
    // Goes back to 0 so the reopened store must tell a stored zero from a key that was never
    // written.
    s.setInt("Music", 0);
  }
  rt::SettingsStore s;
  ASSERT_TRUE(s.open(dir.string()));
  EXPECT_EQ(s.path(), (dir / "settings.json").string());
  EXPECT_EQ(s.getInt("Music"), 0);
  EXPECT_TRUE(s.hasKey("Music"));
  EXPECT_EQ(s.getInt("PolicyOff"), 100);
  EXPECT_TRUE(s.hasKey("Volume"));
  EXPECT_EQ(s.getInt("Low"), -2147483647 - 1);
  EXPECT_EQ(s.getInt("Never"), 0);
  // Five writes touched four keys, as Music was set twice; reading "Never" must not have added a
  // fifth.
  EXPECT_EQ(s.values().size(), 4u);
  // The file is what other tools see: a plain JSON object of integers.
  const auto j = nlohmann::json::parse(readFile(dir / "settings.json"));
  EXPECT_EQ(j, (nlohmann::json{{"Music", 0}, {"PolicyOff", 100}, {"Volume", 0}, {"Low", -2147483647 - 1}}));
}

TEST_F(SettingsStoreTest, WritesAreTraced) {
  rt::Trace trace;
  trace.keepLines(true);
  rt::SettingsStore s;
  ASSERT_TRUE(s.open(root_.string(), &trace));
  s.setInt("ConsentSet", 1);
  // The trace is already attached during open, so a count of one also shows that opening records
  // nothing.
  ASSERT_EQ(trace.lines().size(), 1u);
  EXPECT_EQ(trace.lines()[0]["ev"], "setting");
  EXPECT_EQ(trace.lines()[0]["key"], "ConsentSet");
  EXPECT_EQ(trace.lines()[0]["v"], 1);
}

TEST_F(SettingsStoreTest, DamagedFileIsKeptAsideReportedOnceAndStoreStartsEmpty) {
  const char* damaged[] = {
      "",                          // empty
      "{\"Music\": 1",             // cut short
      "not json at all",           //
      "[1, 2]",                    // not an object
      "{\"Music\": \"on\"}",       // text value
      "{\"Music\": 1.5}",          // fraction
      "{\"Music\": true}",         // boolean
      "{\"Music\": 99999999999}",  // beyond 32 bits
      "{\"Music\": {\"a\": 1}}",   // nested
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    // A folder per text, named by its hash, keeps the count of set-aside copies at one for each
    // case.
    const fs::path dir = root_ / std::to_string(std::hash<std::string>{}(text));
    fs::create_directories(dir);
    writeFile(dir / "settings.json", text);

    rt::SettingsStore s;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(s.open(dir.string()));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("settings.json"), std::string::npos) << err;
    // One newline means the whole report is a single line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(s.values().empty());
    EXPECT_EQ(s.getInt("Music"), 0);

    auto aside = asideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), text);

    // The store carries on and writes a fresh file; the damaged copy stays.
    ::testing::internal::CaptureStderr();
    s.setInt("Music", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(asideFiles(dir).size(), 1u);
    rt::SettingsStore again;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(again.open(dir.string()));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(again.getInt("Music"), 1);
  }
}

// The two rounds run back to back, usually within one clock second, so a copy named by time alone
// could replace the earlier one.
TEST_F(SettingsStoreTest, SecondDamageInTheSameSecondKeepsBothCopies) {
  for (const char* text : {"first damage", "second damage"}) {
    writeFile(root_ / "settings.json", text);
    rt::SettingsStore s;
    ::testing::internal::CaptureStderr();
    s.open(root_.string());
    ::testing::internal::GetCapturedStderr();
  }
  auto aside = asideFiles(root_);
  ASSERT_EQ(aside.size(), 2u);
  // Compared as a set because the directory listing may return the copies in either order.
  std::set<std::string> contents{readFile(aside[0]), readFile(aside[1])};
  EXPECT_EQ(contents, (std::set<std::string>{"first damage", "second damage"}));
}

TEST_F(SettingsStoreTest, FolderThatCannotBeMadeOrWrittenFallsBackToMemory) {
  writeFile(root_ / "plainfile", "x");
  // Creating a folder below a regular file fails for root too, so this case runs for every user.
  std::vector<fs::path> dirs{root_ / "plainfile" / "data"};  // a file where a folder should be
  if (geteuid() != 0) {  // root ignores folder permissions
    const fs::path locked = root_ / "locked";
    fs::create_directories(locked);
    // Without the write bit the folder can still be listed and entered, but no file can be created
    // in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    dirs.push_back(locked);
  }
  for (const fs::path& dir : dirs) {
    SCOPED_TRACE(dir.string());
    rt::SettingsStore s;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(s.open(dir.string()));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(dir.string()), std::string::npos);
    ::testing::internal::CaptureStderr();
    s.setInt("Music", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // said once, at open
    EXPECT_EQ(s.getInt("Music"), 1);
  }
}

TEST_F(SettingsStoreTest, DefaultDataDirFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied at once, since the setenv calls below may invalidate the pointers getenv returned.
  // Later the old pointers serve only as was-it-set flags, so a variable that was unset is unset
  // again and not left empty.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const std::string savedHome = oldHome ? oldHome : "";

  setenv("HOME", "/home/cook", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(rt::SettingsStore::defaultDataDir(), "/data/xdg/cookgame");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(rt::SettingsStore::defaultDataDir(), "/home/cook/.local/share/cookgame");
  // An empty XDG_DATA_HOME must count as unset and lead to the HOME path.
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(rt::SettingsStore::defaultDataDir(), "/home/cook/.local/share/cookgame");

  oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

// A process killed at any instant of a write leaves either the old or a new whole file.
TEST_F(SettingsStoreTest, KilledWriterLeavesOldOrNewValuesNeverADamagedFile) {
  // The fixed seed repeats the same waits of 0.2 to 20 ms, though scheduling still shifts where
  // each kill lands.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> waitMicros(200, 20000);
  int previous = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rt::SettingsStore s;
      // _exit leaves the child without running the test framework's exit handling, and the normal
      // exit makes the WIFSIGNALED check in the parent fail.
      if (!s.open(root_.string())) _exit(2);
      // Two keys per value: a torn file would show them apart by more than one write. The
      // last round may have been killed between the two; level them first.
      s.setInt("b", s.getInt("a"));
      // "a" is always written before "b", so a kill leaves them equal or "b" one behind. For
      // example, a=7 and b=6 is levelled to 7 and 7, and the next write makes "a" 8.
      for (int v = s.getInt("a") + 1;; ++v) {
        s.setInt("a", v);
        s.setInt("b", v);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(waitMicros(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    // Reaping the child first guarantees the writer is gone before the parent opens the same
    // folder.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";

    rt::SettingsStore s;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(s.open(root_.string()));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(asideFiles(root_).empty());
    const int a = s.getInt("a"), b = s.getInt("b");
    // Values only grow across rounds, so a smaller "a" would mean a completed write was lost. A
    // kill before the first write reads as 0, which passes.
    EXPECT_GE(a, previous);
    EXPECT_TRUE(b == a || b == a - 1) << "a=" << a << " b=" << b;
    // Whatever the writer left half-done is gone; only the real file remains.
    for (auto& e : fs::directory_iterator(root_)) EXPECT_EQ(e.path().filename(), "settings.json");
    previous = a;
  }
  // Without this, rounds that were all killed too early would pass while testing nothing.
  EXPECT_GT(previous, 0) << "no round got as far as a write";
}

}  // namespace
