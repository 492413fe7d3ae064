/*
 * Checks how command-line words become an app::Options. One test feeds parseOptions argument lists
 * it must refuse and looks for a telling fragment in the one-line error. The other feeds good
 * lists and reads the fields back, ending with an empty list that must give the defaults. Nothing
 * is launched here, so the rules on values and on which options go together are tested at the
 * parser itself.
 */
#include <gtest/gtest.h>

#include "app/options.h"

namespace {

struct BadCase {
  std::vector<std::string> args;
  const char* mentions;  // part of the one-line error
};

TEST(Options, RejectsBadCommandLinesWithAReason) {
  // Options that depend on another are given together with it when their value is under test:
  // "--fps 0" comes with --headless, so the refusal must come from the number and not from the
  // missing partner. The pairing rules have rows of their own, such as "--fps 30" alone.
  const BadCase cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"headless"}, "unexpected argument"},
      {{"--fps"}, "--fps needs a value"},
      {{"--headless", "--fps", "0"}, "--fps"},
      {{"--headless", "--fps", "60x"}, "--fps"},
      {{"--headless", "--fps", "1001"}, "--fps"},
      {{"--headless", "--until", "-1"}, "--until"},
      {{"--headless", "--until", "nan"}, "--until"},
      {{"--headless", "--until", "inf"}, "--until"},
      {{"--scene", "-2"}, "--scene"},
      {{"--scene", "two"}, "--scene"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--headless", "--headless"}, "given twice"},
      {{"--screenshot", "a.png"}, "--at"},
      {{"--at", "2"}, "--screenshot"},
      {{"--screenshot", "a.png", "--at", "1", "--size", "0x10"}, "--size"},
      {{"--screenshot", "a.png", "--at", "1", "--size", "640"}, "--size"},
      {{"--screenshot", "a.png", "--at", "1", "--size", "640x99999"}, "--size"},
      {{"--size", "640x360"}, "--size needs --screenshot"},
      {{"--fps", "30"}, "--fps needs --headless"},
      {{"--until", "3"}, "--until needs --headless"},
      {{"--list", "--autoplay"}, "--list"},
      {{"--headless", "--autoplay", "--script", "s.txt"}, "--autoplay"},
      {{"--present", "opengl"}, "auto, gpu or software"},
      {{"--headless", "--present", "software"}, "--present needs a window"},
  };
  for (const BadCase& c : cases) {
    app::Options o;
    std::string error;
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_FALSE(app::parseOptions(c.args, o, error)) << joined;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << joined << "-> " << error;
    // The command-line tests count exactly one newline on standard error, so the message itself
    // must hold none.
    EXPECT_EQ(error.find('\n'), std::string::npos) << joined;
  }
}

TEST(Options, ReadsEveryOption) {
  // One Options serves all four parses on purpose. Each successful parse has to start again from
  // the defaults: fps is 144 after the first call and must read 60 after the empty one, and
  // verbose must fall back to false.
  app::Options o;
  std::string error;
  ASSERT_TRUE(app::parseOptions({"--headless", "--fps", "144", "--until", "12.5", "--data-dir", "d", "--scene",
                                 "2", "--offline", "--assets", "a", "--script", "s", "--trace", "-"},
                                o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.fps, 144);
  // The time is optional, so it is read through a dereference, which relies on the parse above
  // having set it.
  EXPECT_DOUBLE_EQ(*o.until, 12.5);
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.scene, 2);
  EXPECT_TRUE(o.offline);
  EXPECT_EQ(o.assetDir, "a");
  EXPECT_EQ(o.scriptPath, "s");
  EXPECT_EQ(o.tracePath, "-");
  ASSERT_TRUE(app::parseOptions({"--autoplay", "--present", "software", "--verbose"}, o, error)) << error;
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.present, "software");
  EXPECT_TRUE(o.verbose);

  ASSERT_TRUE(app::parseOptions({"--screenshot", "x.png", "--at", "3", "--size", "640x360"}, o, error)) << error;
  EXPECT_EQ(o.screenshotPath, "x.png");
  EXPECT_DOUBLE_EQ(*o.screenshotAt, 3.0);
  EXPECT_EQ(o.width, 640);
  EXPECT_EQ(o.height, 360);
  EXPECT_FALSE(o.headless);  // a screenshot run is headless by itself

  ASSERT_TRUE(app::parseOptions({}, o, error));
  EXPECT_EQ(o.present, "");  // the environment's, else chosen by the machine
  EXPECT_FALSE(o.verbose);
  EXPECT_EQ(o.fps, 60);
  EXPECT_EQ(o.scene, 0);
  EXPECT_EQ(o.width, 1920);
  EXPECT_EQ(o.height, 1080);
}

}  // namespace
