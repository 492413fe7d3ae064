/*
 * Drives the timed helpers of StageBase through two small stages defined here and checks the
 * moment at which each effect happens. A test registers its stage type, loads a scene that wires
 * it by field name, sends a method name to the Stage object and steps the engine through the
 * chain. Callbacks and overridden branches write to the shared hookLog, so tests that read it
 * clear it first. GameManager's ForDrag is the lock that keeps items from being picked up while a
 * chain runs; how a chain ends decides whether it is freed.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "game_support/game_engine.h"
#include "interaction/dragmain.h"
#include "recipes/common/stage_mechanics.h"
#include "support/test_engine.h"

using gametest::GameEngine;
using testsupport::hookLog;
using testsupport::TestEngine;

namespace {

// A one-entry stage: its row of values is the whole body.
class FixtureStage : public StageBase {
 public:
  // The item that is poured or tipped, the one armed after it, and a hint that the pour moves to a
  // new place.
  rt::Obj item, nextItem, hint2;
  bool cont = false;
  bool shortChain = false;  // no branches: the settle is the stage's own

  // These strings are the names used by the scene text and by sendMessage. Fields such as
  // particles, layer3, indication1 and c are not listed here, so describeStage has to supply them.
  static void describe(rt::TypeBuilder<FixtureStage>& b) {
    describeStage(b);
    b.field("item", &FixtureStage::item)
        .field("nextItem", &FixtureStage::nextItem)
        .field("hint2", &FixtureStage::hint2)
        .field("cont", &FixtureStage::cont)
        .field("shortChain", &FixtureStage::shortChain)
        .method("AddA", &FixtureStage::AddA)
        .method("Tip", &FixtureStage::Tip)
        .method("TipPause", &FixtureStage::TipPause)
        .method("part1Start", &FixtureStage::part1Start);
  }
  void part1Start() {
    // The style must be set before a pour begins; the Chain helper sends part1Start first, so it
    // is in place by the time AddA runs.
    pourStyle.branches = !shortChain;
    slideIn(item, indication1, {nextItem});
  }
  // Arrival takes 1 s, the hold 1.5 s and the way home 1 s, so the three callbacks fire at 1.0,
  // 2.5 and 3.5 s.
  void Tip() {
    tipChain({.obj = item, .pos = {1, 1, 0}, .hold = 1.5,
              .arrived = [] { hookLog().push_back("arrived"); },
              .tipped = [] { hookLog().push_back("tipped"); },
              .home = [] { hookLog().push_back("home"); }});
  }
  // The tipped callback fires at the end of the hold, before the pause: arrival at 1.0 s, tipped
  // at 2.0 s, turning back from 2.5 s and home at 3.5 s.
  void TipPause() {
    tipChain({.obj = item, .pos = {1, 1, 0}, .hold = 1.0, .pause = 0.5,
              .arrived = [] { hookLog().push_back("arrived"); },
              .tipped = [] { hookLog().push_back("tipped"); },
              .home = [] { hookLog().push_back("home"); }});
  }
  // The pour carries what its settle needs: the item to arm next, the hint to show, and cont,
  // which picks the branch. The loop sound is passed as a pointer to a SoundManager member, so the
  // clip is not named here.
  void AddA() {
    entry({.pour = {.obj = item, .rot1 = {0, 0, -120}, .pos1 = {-2, 1, 0}, .obj2 = nextItem,
                    .cont = cont, .indi = indication1, .plate = true},
           .place = {{hint2, {3, 1, 0}}},
           .loop = &SoundManager::pouring});
  }

 protected:
  // The overrides only log, so a pour that takes one of these branches arms no next item and
  // leaves the lock held.
  void swapBranch(const PourChain&) override { hookLog().push_back("swap"); }
  void finishBranch(const PourChain&) override { hookLog().push_back("finish"); }
  void settleFlags(const PourChain&) override {
    // Logs in the short form alone, so that the log of a branching pour ends with the name of its
    // branch.
    if (shortChain) hookLog().push_back("own settle");
  }
};

// Two layers give the list "L0", "L1" and two objects at scale 0.5; zero layers give an empty list
// and no objects. The counter c can start above 0, which lets a test reach the last pour without
// playing the earlier ones.
std::string stageScene(int layers, int c, bool cont, bool shortChain = false) {
  std::string list;
  std::string objs;
  for (int i = 0; i < layers; ++i) {
    list += (i ? ", " : "") + std::string("\"L") + std::to_string(i) + "\"";
    objs += R"({"name": "L)" + std::to_string(i) + R"(", "scale": 0.5},)";
  }
  // Item and Next start at x = 5 and 6 with their shapes off. Their pos2 values, x = 0 and 1.5,
  // are where the slide-in must leave them.
  return gametest::scene(objs + R"(
    {"name": "Fx0", "particles": {}}, {"name": "Timer"},
    {"name": "Hint", "active": false}, {"name": "Hint2"},
    {"name": "Item", "position": [5, 0, 0], "sprite": {"image": "box"},
     "shape": {"box": [1, 1], "enabled": false},
     "animator": {"enabled": false, "clips": [{"name": "pour", "length": 1}]},
     "children": [{"name": "Food", "sprite": {"image": "box"}}],
     "components": [{"type": "dragmain", "fields": {"indi1": "Hint", "indi2": "Hint2", "pos2": [0, 0, 0]}}]},
    {"name": "Next", "position": [6, 0, 0], "shape": {"box": [1, 1], "enabled": false},
     "components": [{"type": "dragmain", "fields": {"pos2": [1.5, 0, 0]}}]},
    {"name": "Stage", "components": [{"type": "FixtureStage", "fields": {
       "particles": ["Fx0"], "layer3": [)" + list + R"(], "indication1": "Hint", "indisound": "Timer",
       "item": "Item", "nextItem": "Next", "hint2": "Hint2", "c": )" + std::to_string(c) +
                         R"(, "cont": )" + (cont ? "true" : "false") +
                         R"(, "shortChain": )" + (shortChain ? "true" : "false") + "}}]}");
}

struct Chain {
  GameEngine e;
  explicit Chain(int layers = 3, int c = 0, bool cont = false, bool shortChain = false) {
    // The type has to be registered before the load, because the scene text refers to it by name.
    e->registry().add<FixtureStage>("FixtureStage");
    EXPECT_TRUE(e.loadJson(stageScene(layers, c, cont, shortChain))) << (e.errors.empty() ? "" : e.errors[0].text());
    e.step();
    e.world().sendMessage(e.obj("Stage"), "part1Start");
    // Long enough for the slide-in to finish, so tests start with the items at home and the lock
    // free.
    e.stepFor(1.6);
  }
};

// The length of one engine step, used as the tolerance where a moment can be seen only on a frame.
constexpr double kDt = TestEngine::kDt;

}  // namespace

// Both items reach their places, but Next keeps its shape off, so the player can take only Item
// until a pour settles.
TEST(StageMechanics, SlideInArmsOnlyTheFirstItem) {
  Chain ch;
  EXPECT_EQ(ch.e.obj("Item").position(), (rt::Vec3{0, 0, 0}));
  EXPECT_TRUE(ch.e.obj("Item").shapeEnabled());
  EXPECT_TRUE(ch.e.obj("Hint").activeSelf());
  EXPECT_NEAR(ch.e.obj("Next").position().x, 1.5f, 1e-4);
  EXPECT_FALSE(ch.e.obj("Next").shapeEnabled());
  EXPECT_FALSE(GameManager::Instance().ForDrag);
}

// The chain in seconds after the drop: arrival and loop sound at 1.0, layer growth from 1.4 to
// 3.6, loop off at 3.2, settle at 4.2.
TEST(StageMechanics, PourChainTimings) {
  Chain ch;
  GameEngine& e = ch.e;
  rt::Obj layer = e.obj("L0"), item = e.obj("Item");
  const double t0 = e.now();
  e.obj("Hint").setActive(false);  // as the drop trigger leaves it
  e.world().sendMessage(e.obj("Stage"), "AddA");
  EXPECT_TRUE(GameManager::Instance().ForDrag);
  // A value of -1 means not seen yet, so each time is stored once, on the first frame that meets
  // its condition.
  double growStart = -1, growEnd = -1;
  for (int i = 0; i < 5 * 60; ++i) {
    e.step();
    const float s = layer.localScale().x;
    // 0.5 is exact in a float, so plain inequality catches the first frame of growth.
    if (growStart < 0 && s != 0.5f) growStart = e.now() - t0;
    if (growEnd < 0 && std::abs(s - 0.98f) < 1e-5f) growEnd = e.now() - t0;
    // The window keeps clear of the arrival at 1.0 s and the loop's end at 3.2 s, so the result
    // does not hang on which frame lands on an edge.
    if (e.now() - t0 > 1.2 && e.now() - t0 < 3.1) {
      EXPECT_EQ(item.get<dragmain>(), nullptr);  // taken over on arrival
      EXPECT_TRUE(item.animator()->enabled);
    }
  }
  // Growth shows on the first frame after it begins, so the reading may be up to one step late;
  // the 1e-9 allows for rounding in the clock.
  EXPECT_GE(growStart, 1.4);
  EXPECT_LE(growStart, 1.4 + kDt + 1e-9);
  EXPECT_GE(growEnd, 3.6 - 1e-9);
  EXPECT_LE(growEnd, 3.6 + kDt + 1e-9);

  const auto loopOn = e.when("sound", {{"ch", "loop"}, {"op", "play"}, {"clip", "music"}});
  const auto loopOff = e.when("sound", {{"ch", "loop"}, {"op", "stop"}});
  ASSERT_EQ(loopOn.size(), 1u);
  ASSERT_EQ(loopOff.size(), 1u);
  EXPECT_NEAR(loopOn[0] - t0, 1.0, 1e-3);  // the trace stamps milliseconds
  EXPECT_NEAR(loopOff[0] - t0, 3.2, 1e-3);  // the trace stamps milliseconds
  EXPECT_EQ(e.obj("Hint2").position(), (rt::Vec3{3, 1, 0}));

  // Settle at 4.2 s: the next-item branch shows the hint, arms the next item, frees the lock.
  const auto armed = e.when("active", {{"obj", "Hint"}, {"v", true}});
  // The slide-in has already shown the hint once, so the last entry is the one from the settle.
  ASSERT_FALSE(armed.empty());
  EXPECT_NEAR(armed.back() - t0, 4.2, 1e-3);  // the trace stamps milliseconds
  EXPECT_TRUE(e.obj("Next").shapeEnabled());
  EXPECT_FALSE(GameManager::Instance().ForDrag);
  EXPECT_EQ(item.sprite()->layer, "Default");
  EXPECT_EQ(item.position(), (rt::Vec3{0, 0, 0}));
  EXPECT_EQ(item.rotation(), 0.0f);
  EXPECT_EQ(e.obj("Item/Food").color().a, 0.0f);  // plate food faded
  EXPECT_FALSE(e.obj("Fx0").activeSelf());
  // One pour moves the counter from 0 to 1.
  EXPECT_EQ(ch.e.obj("Stage").get<FixtureStage>()->c, 1);
}

// Cont is tested first; after that the raised counter is compared with the number of layers. With
// 3 layers, c = 2 becomes 3 and finishes, while c = 1 becomes 2 and goes on to the next item.
TEST(StageMechanics, SettleBranchByContAndCounter) {
  struct Row { bool cont; int c; int layers; const char* branch; bool shortChain = false; };
  const Row rows[] = {
      {true, 0, 3, "swap"},    // cont wins
      {true, 2, 3, "swap"},    // even on the last pour
      {false, 2, 3, "finish"}, // the pour brings c to the layer count
      {false, 0, 3, "next"},
      {false, 1, 3, "next"},
      // The short chain takes no branch, whatever cont and the counter say.
      {true, 0, 3, "own settle", true},
      {false, 2, 3, "own settle", true},
      {false, 0, 0, "own settle", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.branch) + " c=" + std::to_string(r.c));
    Chain ch(r.layers, r.c, r.cont, r.shortChain);
    hookLog().clear();
    ch.e.world().sendMessage(ch.e.obj("Stage"), "AddA");
    // Just past the settle at 4.2 s, when the branch has been taken.
    ch.e.stepFor(4.3);
    const bool next = ch.e.obj("Next").shapeEnabled();
    // A logged name takes precedence over the state of the next item. In the row with c = 0 and no
    // cont the log is empty and Next is armed, so the result is "next"; with neither it would be
    // "none", which matches no row.
    const std::string got = !hookLog().empty() ? hookLog().back() : next ? "next" : "none";
    EXPECT_EQ(got, r.branch);
    // Arming the next item is the one ending here that frees the lock; swap, finish and the
    // stage's own settle leave it held.
    EXPECT_EQ(GameManager::Instance().ForDrag, got != "next");
  }
}

TEST(StageMechanics, TipChainArrivesHoldsAndComesHomeWithTheLockHeld) {
  Chain ch;
  GameEngine& e = ch.e;
  hookLog().clear();
  e.world().sendMessage(e.obj("Stage"), "Tip");
  EXPECT_TRUE(GameManager::Instance().ForDrag);
  struct Mark { double at; std::vector<std::string> log; };
  // The marks sit 0.05 s either side of 1.0, 2.5 and 3.5 s, so an early or a late callback shows
  // as a wrong log.
  const Mark marks[] = {{0.95, {}}, {1.05, {"arrived"}}, {2.45, {"arrived"}},
                        {2.55, {"arrived", "tipped"}}, {3.45, {"arrived", "tipped"}},
                        {3.55, {"arrived", "tipped", "home"}}};
  const double t0 = e.now();
  for (const Mark& m : marks) {
    // Steps by the distance to the next absolute mark, so that rounding in one wait does not add
    // up over the later ones.
    e.stepFor(m.at - (e.now() - t0));
    EXPECT_EQ(hookLog(), m.log) << m.at;
  }
  EXPECT_EQ(e.obj("Item").position(), (rt::Vec3{0, 0, 0}));
  EXPECT_EQ(e.obj("Item").rotation(), 0.0f);
  EXPECT_NE(e.obj("Item").get<dragmain>(), nullptr);  // the stage's steps decide
  EXPECT_TRUE(GameManager::Instance().ForDrag);       // and clear the lock
}

TEST(StageMechanics, TipChainPauseKeepsTheItemTippedBeforeItTurnsBack) {
  Chain ch;
  GameEngine& e = ch.e;
  hookLog().clear();
  e.world().sendMessage(e.obj("Stage"), "TipPause");
  struct Mark { double at; std::vector<std::string> log; float rotation; };
  // The item reaches 25 degrees without the call naming an angle, so this is the chain's default.
  // It still holds at 2.45 s, inside the pause. A rotation of -1 skips the check, used at 3.45 s
  // while the item is turning.
  const Mark marks[] = {{1.05, {"arrived"}, 25}, {1.95, {"arrived"}, 25},
                        {2.05, {"arrived", "tipped"}, 25}, {2.45, {"arrived", "tipped"}, 25},
                        {3.45, {"arrived", "tipped"}, -1}, {3.55, {"arrived", "tipped", "home"}, 0}};
  const double t0 = e.now();
  for (const Mark& m : marks) {
    e.stepFor(m.at - (e.now() - t0));
    EXPECT_EQ(hookLog(), m.log) << m.at;
    if (m.rotation >= 0) {
      EXPECT_NEAR(e.obj("Item").rotation(), m.rotation, 1e-4) << m.at;
    }
  }
  EXPECT_EQ(e.obj("Item").position(), (rt::Vec3{0, 0, 0}));
  EXPECT_TRUE(GameManager::Instance().ForDrag);
}

TEST(StageMechanics, FrozenTimeHoldsTheChainAndItEndsOnTimeAfter) {
  Chain ch;
  GameEngine& e = ch.e;
  const double t0 = e.now();
  e.obj("Hint").setActive(false);  // as the drop trigger leaves it
  e.world().sendMessage(e.obj("Stage"), "AddA");
  e.stepFor(2.0);
  // The engine clock keeps running at time scale 0 while the chain stands still, 2.0 s into its
  // 4.2 s.
  e->setTimeScale(0);
  const rt::Vec3 at = e.obj("Item").position();
  e.stepFor(5.0);
  EXPECT_EQ(e.obj("Item").position(), at);
  EXPECT_FALSE(e.obj("Next").shapeEnabled());
  e->setTimeScale(1);
  // 2.0 s before the freeze and 2.3 s after it make 4.3 s of game time, just past the settle.
  e.stepFor(2.3);
  EXPECT_TRUE(e.obj("Next").shapeEnabled());
  const auto armed = e.when("active", {{"obj", "Hint"}, {"v", true}});
  ASSERT_FALSE(armed.empty());
  // 4.2 s of game time, which the 5 frozen seconds pushed 5 s later on the real clock.
  EXPECT_NEAR(armed.back() - t0, 4.2 + 5.0, 2 * kDt);
}

TEST(StageMechanics, DroppedItemIsNeverTakenTwice) {
  Chain ch;
  GameEngine& e = ch.e;
  e.world().sendMessage(e.obj("Stage"), "AddA");
  e.press(e.at(0, 0));  // the lock is on: nothing is picked up
  EXPECT_FALSE(e.obj("Hint2").activeSelf() && e.obj("Item").sprite()->layer == "drag");
  e.release(e.at(0, 0));
  // Runs past the arrival at 1 s, where the chain removes the drag component; the press and
  // release in between must not disturb that.
  e.stepFor(1.2);
  EXPECT_EQ(e.obj("Item").get<dragmain>(), nullptr);
}

namespace {

// The spoon and stove of the model stage, with the model's values.
class MixStage : public StageBase {
 public:
  // The first layers appear during the stir, finallayer replaces them, and fire, btnon and
  // indistove belong to the stove. The spoon is wired in the scene but not declared here, so it
  // comes from the base stage.
  rt::Obj mixlayer, mixlayerup, finallayer, layer12, shine, oil, fire, btnon, indistove;

  static void describe(rt::TypeBuilder<MixStage>& b) {
    describeStage(b);
    b.field("mixlayer", &MixStage::mixlayer)
        .field("mixlayerup", &MixStage::mixlayerup)
        .field("finallayer", &MixStage::finallayer)
        .field("layer12", &MixStage::layer12)
        .field("shine", &MixStage::shine, rt::Needs::Particles)
        .field("oil", &MixStage::oil)
        .field("fire", &MixStage::fire)
        .field("btnon", &MixStage::btnon)
        .field("indistove", &MixStage::indistove)
        .method("OnMixing1", &MixStage::OnMixing1)
        .method("activeindi", &MixStage::activeindi)
        .method("onbtnstove", &MixStage::onbtnstove)
        .method("on_off", &MixStage::on_off);
  }
  void OnMixing1() {
    // The two layers shown on arrival at 1.0 s are hidden again at 4.5 s, when finallayer takes
    // their place. The last callback and the debug line wait until the spoon has left, at 6.5 s.
    mixChain({.stirTimer = oil,
              .showOnArrival = {mixlayer, mixlayerup},
              .hideOnArrival = {layer12},
              .animateOnArrival = {mixlayer},
              .shine = shine,
              .hideAtEnd = {mixlayerup, mixlayer},
              .showAtEnd = {finallayer},
              .debugLine = "layer1Completed",
              .last = [] { hookLog().push_back("last"); }});
  }
  void activeindi() { armControl(indistove, btnon); }
  void onbtnstove() { stoveOn(fire); }
  void on_off() { stoveOff(fire); }
};

struct MixScene {
  GameEngine e;
  MixScene() {
    e->registry().add<MixStage>("MixStage");
    EXPECT_TRUE(e.loadJson(gametest::scene(R"(
      {"name": "Spoon", "position": [2, -1, 0], "sprite": {"image": "box"}, "shape": {"box": [1, 1]},
       "animator": {"enabled": false, "clips": [{"name": "stir", "length": 1}]},
       "components": [{"type": "dragmain", "fields": {"pos2": [2, -1, 0]}}]},
      {"name": "Mix", "active": false, "animator": {"enabled": false, "clips": [{"name": "mix", "length": 1}]}},
      {"name": "MixUp", "active": false}, {"name": "Final", "active": false}, {"name": "Layer12"},
      {"name": "Shine", "active": false, "particles": {}}, {"name": "Oil", "position": [-12, 0, 0]},
      {"name": "Fire", "active": false}, {"name": "Indi", "active": false},
      {"name": "BtnOn", "shape": {"box": [1, 1], "enabled": false}},
      {"name": "Stage", "components": [{"type": "MixStage", "fields": {
         "spoon": "Spoon", "mixlayer": "Mix", "mixlayerup": "MixUp", "finallayer": "Final",
         "layer12": "Layer12", "shine": "Shine", "oil": "Oil", "fire": "Fire", "btnon": "BtnOn",
         "indistove": "Indi"}}]})")))
        << (e.errors.empty() ? "" : e.errors[0].text());
    e.step();
  }
  // The one instant an object was shown or hidden.
  double when(const char* obj, bool v) {
    // Expects exactly one such change in the whole trace. The failed check does not stop the
    // function, so an empty list returns -1 instead of being indexed.
    const auto t = e.when("active", {{"obj", obj}, {"v", v}});
    EXPECT_EQ(t.size(), 1u) << obj << (v ? " shown" : " hidden");
    return t.empty() ? -1 : t[0];
  }
};

}  // namespace

TEST(StageMechanics, MixChainStirsSwapsTheLayersAndEndsAtSixAndAHalfSeconds) {
  MixScene m;
  GameEngine& e = m.e;
  rt::Obj spoon = e.obj("Spoon");
  hookLog().clear();
  const double t0 = e.now();
  e.world().sendMessage(e.obj("Stage"), "OnMixing1");
  EXPECT_TRUE(GameManager::Instance().ForDrag);

  // Just after arrival. The call gives no stirring place, so (-1.88, 0.4) is the chain's default.
  e.stepFor(1.05);
  EXPECT_NEAR(spoon.position().x, -1.88f, 1e-4);
  EXPECT_NEAR(spoon.position().y, 0.4f, 1e-4);
  EXPECT_EQ(spoon.get<dragmain>(), nullptr);
  EXPECT_TRUE(spoon.animator()->enabled);
  EXPECT_TRUE(e.obj("Mix").animator()->enabled);
  EXPECT_TRUE(e.obj("Shine").particles()->playing);

  // The spoon gets home at 5.5 s and then moves out to x = -12 over another second; the wide 0.02
  // tolerance covers the last bit of the way home.
  e.stepFor(4.4);  // 5.45 s: nearly home, and still at home height when it leaves
  EXPECT_NEAR(spoon.position().x, 2, 0.02);
  EXPECT_NEAR(spoon.position().y, -1, 0.02);
  EXPECT_FALSE(spoon.animator()->enabled);
  EXPECT_FALSE(e.obj("Shine").particles()->playing);
  EXPECT_TRUE(hookLog().empty());

  e.stepFor(0.95);  // 6.4 s: on its way out
  EXPECT_TRUE(hookLog().empty());
  e.stepFor(0.15);  // 6.55 s: out and done
  EXPECT_NEAR(spoon.position().x, -12, 1e-4);
  EXPECT_NEAR(spoon.position().y, -1, 1e-4);
  EXPECT_EQ(hookLog(), std::vector<std::string>{"last"});
  EXPECT_TRUE(GameManager::Instance().ForDrag);  // the next stage's slide-in frees it

  struct Swap { const char* obj; bool v; double at; };
  // The rows at 1.0 s belong to the arrival and those at 4.5 s to the end of the stir. MixUp, Mix
  // and Shine appear twice because they are shown and then hidden.
  for (const Swap& s : {Swap{"Mix", true, 1.0}, Swap{"MixUp", true, 1.0}, Swap{"Layer12", false, 1.0},
                        Swap{"Shine", true, 1.0}, Swap{"MixUp", false, 4.5}, Swap{"Mix", false, 4.5},
                        Swap{"Shine", false, 4.5}, Swap{"Final", true, 4.5}}) {
    SCOPED_TRACE(std::string(s.obj) + (s.v ? " shown" : " hidden"));
    EXPECT_NEAR(m.when(s.obj, s.v) - t0, s.at, 1e-3);
  }
  // mov on the drop, mix once on arrival: both on the effect channel.
  const auto fx = e.when("sound", {{"ch", "effect"}, {"clip", "click"}});
  ASSERT_EQ(fx.size(), 2u);
  EXPECT_NEAR(fx[0] - t0, 0.0, 1e-3);
  EXPECT_NEAR(fx[1] - t0, 1.0, 1e-3);
  const auto line = e.when("log", {{"text", "layer1Completed"}});
  ASSERT_EQ(line.size(), 1u);
  EXPECT_NEAR(line[0] - t0, 6.5, 1e-3);
}

TEST(StageMechanics, StoveArmsLightsWithGasAndGoesOutSilently) {
  MixScene m;
  GameEngine& e = m.e;
  // Arming shows the hint and turns on the button's shape but lights nothing; the fire waits for
  // onbtnstove.
  e.world().sendMessage(e.obj("Stage"), "activeindi");
  EXPECT_TRUE(e.obj("Indi").activeSelf());
  EXPECT_TRUE(e.obj("BtnOn").shapeEnabled());
  EXPECT_FALSE(e.obj("Fire").activeSelf());

  e.world().sendMessage(e.obj("Stage"), "onbtnstove");
  EXPECT_TRUE(e.obj("Fire").activeSelf());
  EXPECT_EQ(e.count("sound", {{"ch", "effect"}, {"clip", "click"}}), 1u);  // gas1
  EXPECT_EQ(e.count("sound", {{"ch", "loop"}, {"op", "play"}, {"clip", "music"}}), 1u);  // gasloop
  EXPECT_EQ(e.obj("Sound/Loop").audio()->clip, "music");

  e.world().sendMessage(e.obj("Stage"), "on_off");
  EXPECT_FALSE(e.obj("Fire").activeSelf());
  EXPECT_EQ(e.count("sound", {{"ch", "loop"}, {"op", "stop"}}), 1u);
  // Turning the stove off clears the clip as well as stopping the loop.
  EXPECT_EQ(e.obj("Sound/Loop").audio()->clip, "");
  // Still the single effect from lighting, so going out played none.
  EXPECT_EQ(e.count("sound", {{"ch", "effect"}}), 1u);
}
