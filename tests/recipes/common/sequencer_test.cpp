#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "game_support/game_engine.h"
#include "support/test_engine.h"

using gametest::GameEngine;
using testsupport::TestEngine;

namespace {

// The empanadas scene reduced to what its sequencer switches; the stages are probes.
const char* kEmpanadas = R"(
  {"name": "Cam", "tag": "MainCamera", "camera": {"size": 3.375}, "components": [
    {"type": "SettingPopup", "fields": {"set_btn_main": "SetBtn"}},
    {"type": "empanadasmain", "fields": {
      "seq1": "S1", "seq2": "S2", "seq3": "S3", "seq4": "S4", "seq5": "S5",
      "col1": "C1", "col2": "C2", "col3": "C3", "img": "Img", "stove": "Stove", "bowl": "Bowl",
      "mix1": "M1", "mix11": "M11", "mix2": "M2", "mix21": "M21", "layers": "Layers",
      "next": "Next", "taptext": "Tap", "bite": "Bite", "parti": "Win"}}]},
  {"name": "S1", "components": [{"type": "Probe"}]}, {"name": "S2", "active": false},
  {"name": "S3", "active": false}, {"name": "S4", "active": false}, {"name": "S5", "active": false},
  {"name": "C1", "active": false}, {"name": "C2", "active": false}, {"name": "C3", "active": false},
  {"name": "Img", "active": false}, {"name": "Stove", "active": false}, {"name": "Bowl", "active": false},
  {"name": "M1"}, {"name": "M11"}, {"name": "M2"}, {"name": "M21"}, {"name": "Layers"},
  {"name": "Next", "active": false}, {"name": "Tap"}, {"name": "SetBtn"},
  {"name": "Bite", "position": [9, 9, 0]}, {"name": "Win", "particles": {}})";

struct Empanadas : ::testing::Test {
  GameEngine e;
  void SetUp() override {
    std::string s = gametest::scene(kEmpanadas);
    // The fixture camera of the shared scene is replaced by the sequencer's own.
    s.replace(s.find(R"({"name": "Main Camera")"), std::string(R"({"name": "Main Camera", "tag": "MainCamera", "camera": {"size": 3.375}},)").size(), "");
    ASSERT_TRUE(e.loadJson(s)) << e.errors[0].text();
    e.step();
  }
  bool on(const char* n) { return e.obj(n).activeSelf(); }
  int bites() {
    int n = 0;
    for (rt::Obj o : e.world().roots()) n += o.name() == "Bite";
    return n - 1;  // the template
  }
};

}  // namespace

TEST_F(Empanadas, SceneStartStartsStageOne) {
  EXPECT_TRUE(on("Stove"));
  EXPECT_TRUE(on("C1"));
  EXPECT_EQ(GameManager::Instance().loading, 1);
  EXPECT_EQ(e.count("call", {{"obj", "S1"}, {"method", "part1Start"}}), 1u);
}

TEST_F(Empanadas, TransitionOverlayPropsAndUiLock) {
  const double t0 = e.now();
  e.world().sendMessage(e.obj("Cam"), "seq1completed");
  EXPECT_TRUE(on("Img"));
  EXPECT_FALSE(on("C1"));
  EXPECT_FALSE(on("S1"));
  EXPECT_TRUE(GameManager::Instance().ForUI);
  e.stepFor(0.95);
  EXPECT_TRUE(on("M1"));
  EXPECT_FALSE(on("Bowl"));
  e.stepFor(0.1);  // props swap under the overlay at 1 s
  EXPECT_FALSE(on("M1"));
  EXPECT_FALSE(on("M11"));
  EXPECT_FALSE(on("Stove"));
  EXPECT_TRUE(on("Bowl"));
  EXPECT_TRUE(on("S2"));
  EXPECT_TRUE(on("Img"));
  e.stepFor(1.0);  // 2.05 s: the next stage has begun
  EXPECT_FALSE(on("Img"));
  EXPECT_TRUE(on("C2"));
  const auto start = e.when("call", {{"obj", "S2"}, {"method", "part2Start"}});
  ASSERT_EQ(start.size(), 1u);
  EXPECT_NEAR(start[0] - t0, 2.0, 1e-3);
  EXPECT_TRUE(GameManager::Instance().ForUI);
  e.stepFor(0.2);
  EXPECT_FALSE(GameManager::Instance().ForUI);
  const auto cleared = e.when("flag", {{"name", "ForUI"}, {"v", false}});
  ASSERT_EQ(cleared.size(), 1u);
  EXPECT_NEAR(cleared[0] - t0, 2.2, 1e-3);
}

TEST_F(Empanadas, FinaleFiveMarksThenTheWin) {
  // No bite before the finale.
  e.tap(e.at(0, -1.5f));
  EXPECT_EQ(bites(), 0);
  e.world().sendMessage(e.obj("Cam"), "fryingdone");
  e.stepFor(2.3);
  EXPECT_FALSE(GameManager::Instance().ForUI);

  e.tap(e.at(0, -0.5f));  // outside the bite rectangle
  e.tap(e.at(1.5f, -1.5f));  // on its edge
  EXPECT_EQ(bites(), 0);
  for (int i = 0; i < 5; ++i) e.tap(e.at(-1 + 0.4f * i, -1.5f));
  EXPECT_EQ(bites(), 5);
  int placed = 0;
  for (rt::Obj o : e.world().roots())
    if (o.name() == "Bite" && o.position().y < 0) {
      EXPECT_NEAR(o.position().y, -1.5f, 1e-3);
      ++placed;
    }
  EXPECT_EQ(placed, 5);
  EXPECT_FALSE(on("Next"));
  EXPECT_EQ(e->settings().getInt("honey"), 0);

  e.tap(e.at(0, -1.5f));
  EXPECT_TRUE(on("Next"));
  EXPECT_FALSE(on("Tap"));
  EXPECT_FALSE(on("SetBtn"));
  EXPECT_TRUE(e.obj("Win").particles()->playing);
  EXPECT_EQ(e->settings().getInt("honey"), 1);
  EXPECT_EQ(e.count("sound", {{"ch", "effect"}, {"clip", "music"}}), 1u);  // lvlwin

  e.tap(e.at(0, -1.5f));  // the meal is over
  EXPECT_EQ(bites(), 5);
  EXPECT_EQ(e.count("call", {{"obj", "Cam"}, {"method", "biting"}}), 6u);
}

TEST_F(Empanadas, PausedFinaleIgnoresTaps) {
  e.world().sendMessage(e.obj("Cam"), "fryingdone");
  e.stepFor(2.3);
  GameManager::Instance().ForPause = true;
  e.tap(e.at(0, -1.5f));
  EXPECT_EQ(bites(), 0);
}
