// The stored keys as the game reads them back from a file it did not write itself (damaged or
// edited by hand): whatever falls back leaves the player able to go on, and not silenced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/shell_fixture.h"

using namespace shelltest;

namespace {
constexpr int kMenu = 0;
const char* kGate = "ConsentGate";
const char* kAgree = "ConsentGate/panel/PolicyButton";

std::string dataWith(const std::string& json) {
  const std::string dir = freshDataDir();
  std::ofstream(dir + "/settings.json") << json;
  return dir;
}
}  // namespace

TEST(SettingKeys, AFileTheGameDidNotWriteNeverLocksThePlayerOutOrMutesThem) {
  struct Case {
    const char* file;
    bool gate;           // the consent gate is up, and a tap on it lets the player in
    float channels, bgm;
  };
  const Case cases[] = {
      {R"({"PolicyOff": 50, "IsFirstTime": 1, "Music": 1, "Volume": 1})", true, 0.5f, 1.0f},
      {R"({"PolicyOff": 100, "IsFirstTime": "yes"})", false, 0.5f, 1.0f},
      {R"({"PolicyOff": 100, "IsFirstTime": 7, "Music": 0, "Volume": 1})", false, 0.5f, 0.0f},
      {R"({"PolicyOff": 100, "IsFirstTime": 1, "Music": 1, "Volume": 9})", false, 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Shell g{dataWith(c.file)};
    g.open(kMenu);
    for (const char* ch : {kEffect, kLoop, kLoop2}) EXPECT_FLOAT_EQ(g.volume(ch), c.channels) << ch;
    EXPECT_FLOAT_EQ(g.volume("BgS"), c.bgm);
    EXPECT_EQ(g.active(kGate), c.gate);
    if (!c.gate) continue;
    const size_t m = g.mark();
    g.click(kAgree);
    EXPECT_FALSE(g.active(kGate));
    EXPECT_FALSE(GameManager::Instance().ForPause);
    EXPECT_EQ(g.setting("PolicyOff"), 100);
    EXPECT_EQ(g.clicks(m), 1);  // the tap is heard like every other button
  }
}

// A damaged consent value falls back to "not given": that is a value the file may hold, so the
// saves after it neither keep the repaired file aside as damaged again nor say so again.
TEST(SettingKeys, AFallenBackValueIsNotTakenForDamageAtTheNextSaves) {
  const std::string dir = dataWith(R"({"PolicyOff": "yes", "IsFirstTime": 1, "Music": 1, "Volume": 1})");
  {
    Shell g{dir};
    g.open(kMenu);
    g.setSetting("Music", 0);
    g.setSetting("Music", 1);
  }
  {
    Shell g{dir};  // a later start reads the repaired file as it is
    g.open(kMenu);
    EXPECT_TRUE(g.active(kGate));
    g.click(kAgree);
    EXPECT_EQ(g.setting("PolicyOff"), 100);
  }
  int asides = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(".damaged") != std::string::npos) ++asides;
  EXPECT_EQ(asides, 1);
}
