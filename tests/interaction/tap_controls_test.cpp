/*
 * Presses controls at world points and checks what they call, whether they can be pressed again,
 * and what sound or movement follows. Method calls are read from hookLog, filled by Probe and by
 * the two components defined here, and from "call" events in the engine's trace. TapScene
 * registers those components before loading, because the scene refers to them by type name, and
 * then steps once before any input is sent.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "game_support/game_engine.h"
#include "platform/scene/world.h"
#include "support/test_engine.h"

using gametest::GameEngine;
using testsupport::hookLog;

namespace {

// Stands in for the shaping stage: its direct operations are found by type name.
class EmOnPart3 : public rt::Component {
 public:
  static void describe(rt::TypeBuilder<EmOnPart3>& b) {
    b.method("RingDone", &EmOnPart3::RingDone).method("ended", &EmOnPart3::ended);
  }
  void RingDone() { hookLog().push_back("shaping:RingDone"); }
  void ended() { hookLog().push_back("shaping:ended"); }
};

// A receiver whose "Take" has both forms, since the loader checks method-name fields against
// the no-argument form.
class Receiver : public rt::Component {
 public:
  static void describe(rt::TypeBuilder<Receiver>& b) {
    b.method("Take", &Receiver::TakeNone).method("Take", &Receiver::Take);
  }
  void TakeNone() { hookLog().push_back("receiver:Take"); }
  void Take(int v) { hookLog().push_back("receiver:Take " + std::to_string(v)); }
};

size_t logged(const std::string& what) {
  size_t n = 0;
  for (const auto& l : hookLog()) n += l == what;
  return n;
}

struct TapScene {
  GameEngine e;
  // `objects` must hold at least one object, since the fixed text before it ends in a comma. A
  // failed load leaves only this function, as gtest's fatal assertions do, so the calling test
  // still runs on.
  void load(const std::string& objects) {
    e->registry().add<EmOnPart3>("EmOnPart3");
    e->registry().add<Receiver>("Receiver");
    ASSERT_TRUE(e.loadJson(gametest::scene(R"(
      {"name": "Stage", "components": [{"type": "Probe", "fields": {"label": "stage"}},
                                       {"type": "EmOnPart3"}, {"type": "Receiver"}]},
      {"name": "Hint"}, {"name": "Knob", "position": [2, 2, 0]},)" + objects)))
        << e.errors[0].text();
    e.step();
  }
  // Counts by clip, not by SoundManager field: the shared scene gives "click" to buttonClick,
  // back, bite and others, so this cannot tell them apart.
  size_t clicks() { return e.count("sound", {{"ch", "effect"}, {"clip", "click"}}); }
};

// One engine per test; the table test below builds a TapScene for each row instead, to start every
// row with a fresh button.
struct TapTest : ::testing::Test, TapScene {};

// A parameterInt of -1 selects the call without an argument, while 0 and up are passed on: -1 with
// Ping logs "stage:Ping", 0 with Take logs "receiver:Take 0".
std::string button(int parameterInt, const char* method) {
  return R"({"name": "Btn", "sprite": {"image": "box"}, "shape": {"box": [1, 1]},
    "components": [{"type": "MyButton", "fields": {"targetObject": "Stage", "methodName": ")" +
         std::string(method) + R"(", "parameterInt": )" + std::to_string(parameterInt) + "}}]}";
}

}  // namespace

TEST(TapControls, MyButtonCallsWithOrWithoutItsInteger) {
  struct Row { int parameterInt; const char* method; const char* expect; };
  for (const Row& r : {Row{-1, "Ping", "stage:Ping"}, Row{0, "Take", "receiver:Take 0"}, Row{7, "Take", "receiver:Take 7"}}) {
    SCOPED_TRACE(r.parameterInt);
    TapScene t;
    t.load(button(r.parameterInt, r.method));
    rt::Obj btn = t.e.obj("Btn");
    t.e.press(t.e.at(0, 0));
    // The call, the growth to 1.02, the disabled shape and the click are all due on the press; the
    // release only restores the scale.
    EXPECT_EQ(logged(r.expect), 1u);
    EXPECT_EQ(btn.localScale().x, 1.02f);
    EXPECT_FALSE(btn.shapeEnabled());
    EXPECT_EQ(t.clicks(), 1u);
    t.e.release(t.e.at(0, 0));
    EXPECT_EQ(btn.localScale().x, 1.0f);
    t.e.tap(t.e.at(0, 0));  // spent until something enables it again
    EXPECT_EQ(logged(r.expect), 1u);
  }
}

TEST_F(TapTest, MyButtonWhilePausedClicksAndIsSpentWithoutCalling) {
  load(button(-1, "Ping"));
  GameManager::Instance().ForPause = true;
  e.tap(e.at(0, 0));
  EXPECT_EQ(clicks(), 1u);
  EXPECT_FALSE(e.obj("Btn").shapeEnabled());
  EXPECT_EQ(logged("stage:Ping"), 0u);
  // Read after the finger has lifted, so this shows the scale at rest, not whether the button grew
  // during the press.
  EXPECT_EQ(e.obj("Btn").localScale().x, 1.0f);
}

TEST_F(TapTest, MyButtonHoverTint) {
  load(button(-1, "Ping"));
  e.moveTo(e.at(0, 0));
  EXPECT_EQ(e.obj("Btn").color(), (rt::Color{0.9f, 0.9f, 0.9f, 1}));
  // This point is well outside the button's box at the origin, so the tint must go back to white.
  e.moveTo(e.at(4, 2));
  EXPECT_EQ(e.obj("Btn").color(), (rt::Color{1, 1, 1, 1}));
}

TEST_F(TapTest, TurnoffStopsTheBurnerAtOnceAndCallsWhenTheKnobHasMoved) {
  load(R"({"name": "Switch", "shape": {"box": [1, 1]}, "components": [{"type": "turnoff",
           "fields": {"obj": "Knob", "part": "Stage", "indi": "Hint", "function": "Ping"}}]})");
  // Without a running loop the clip would be empty already, and the check after the press would
  // prove nothing.
  playLoop(&SoundManager::gasloop);
  const double t0 = e.now();
  e.press(e.at(0, 0));
  EXPECT_EQ(e.obj("Sound/Loop").audio()->clip, "");
  EXPECT_FALSE(e.obj("Hint").activeSelf());
  EXPECT_FALSE(e.obj("Switch").shapeEnabled());
  EXPECT_EQ(logged("stage:Ping"), 0u);
  e.stepFor(0.3);
  ASSERT_EQ(logged("stage:Ping"), 1u);
  const auto calls = e.when("call", {{"obj", "Stage"}, {"method", "Ping"}});
  ASSERT_EQ(calls.size(), 1u);
  // t0 is read before the press, so one frame is added to the 0.25 s. With the tolerance, the call
  // may come from 0.25 s to about two frames later.
  EXPECT_NEAR(calls[0] - t0, 0.25 + testsupport::TestEngine::kDt, 1.01 * testsupport::TestEngine::kDt);
  // The knob starts at x = 2 in TapScene, and nothing in the scene data gives -1.33: the end
  // position comes from turnoff.
  EXPECT_NEAR(e.obj("Knob").position().x, -1.33f, 1e-4);
}

TEST_F(TapTest, OnshapesShapeFormLandsAndCallsRingDoneAfterItsFlight) {
  load(R"({"name": "Target", "active": false, "position": [2, -1, 0]},
          {"name": "Disc", "shape": {"box": [1, 1]}, "components": [{"type": "onshapes",
           "fields": {"obj": "Target", "part": "Stage", "indi": "Hint"}}]})");
  e.press(e.at(0, 0));
  EXPECT_FALSE(e.obj("Disc").shapeEnabled());
  // The two waits bracket the landing: no call 1.4 s after the press, exactly one 0.2 s later. A
  // flight time changed beyond that window fails one of the counts.
  e.stepFor(1.4);
  EXPECT_EQ(logged("shaping:RingDone"), 0u);
  e.stepFor(0.2);
  EXPECT_EQ(logged("shaping:RingDone"), 1u);
  EXPECT_TRUE(e.obj("Target").activeSelf());
  EXPECT_FALSE(e.obj("Disc").activeSelf());
  EXPECT_EQ(e.count("call", {{"obj", "Stage"}, {"method", "RingDone"}}), 1u);
}

TEST_F(TapTest, OnempoffEndsTheShapingStageOnce) {
  load(R"({"name": "Fold", "shape": {"box": [1, 1]},
           "components": [{"type": "onempoff", "fields": {"part": "Stage"}}]})");
  e.tap(e.at(0, 0));
  e.tap(e.at(0, 0));
  EXPECT_EQ(logged("shaping:ended"), 1u);
  // The log shows that the method ran; this shows that the direct operation is traced like a call
  // made by name.
  EXPECT_EQ(e.count("call", {{"obj", "Stage"}, {"method", "ended"}}), 1u);
}

namespace {

// The empanadas sequencer on the camera, with only its bite template wired, and `eat` on a
// dish wide enough that its own rectangle, not its shape, decides.
std::string eatScene() {
  std::string s = gametest::scene(R"({"name": "Bite", "position": [9, 9, 0]},
    {"name": "Dish", "position": [0, -1, 0], "shape": {"box": [10, 7]}, "components": [{"type": "eat"}]})");
  // Must match the camera entry in gametest::scene character for character. Otherwise find returns
  // npos and replace throws std::out_of_range.
  const std::string cam = R"({"name": "Main Camera", "tag": "MainCamera", "camera": {"size": 3.375}})";
  s.replace(s.find(cam), cam.size(), R"({"name": "Main Camera", "tag": "MainCamera", "camera": {"size": 3.375},
    "components": [{"type": "empanadasmain", "fields": {"bite": "Bite"}}]})");
  return s;
}

}  // namespace

TEST(TapControls, EatBitesOnlyInsideItsOwnRectangleAndNotWhilePaused) {
  struct Row { float x, y; bool paused; size_t bites; };
  // All these points lie on the dish's shape, 10 by 7 around (0, -1): even y = -3.1 is only 2.1
  // below the centre. The rows with no bites are therefore turned down by eat itself, not by a
  // press that missed.
  const Row rows[] = {
      {0, -0.5f, false, 1},
      {-2.9f, -3.1f, false, 1},  // just inside the far corner
      {0, 0, false, 0},          // on the top edge
      {3, -1, false, 0},         // on the right edge
      {0, -0.5f, true, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y) + (r.paused ? " paused" : ""));
    GameEngine e;
    ASSERT_TRUE(e.loadJson(eatScene())) << e.errors[0].text();
    e.step();
    // Only the flag is set and the time scale stays at 1, so the paused row shows that eat checks
    // ForPause itself. The engine's destructor clears the flag again.
    GameManager::Instance().ForPause = r.paused;
    e.tap(e.at(r.x, r.y));
    e.tap(e.at(r.x, r.y));  // the shape stays live: a second press counts again
    // Two taps per row, so an accepted point gives 2 calls and a refused one 0. The sequencer sits
    // on the camera, hence the object name.
    EXPECT_EQ(e.count("call", {{"obj", "Main Camera"}, {"method", "biting"}}), 2 * r.bites);
    EXPECT_TRUE(e.obj("Dish").shapeEnabled());
    EXPECT_EQ(e.count("sound", {{"ch", "effect"}, {"clip", "click"}}), 2 * r.bites);  // bite
  }
}
