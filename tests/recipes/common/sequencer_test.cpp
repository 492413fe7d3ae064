/*
 * Plays recipe scenes on a simulated engine and checks when their sequencers show, hide and move
 * objects. One fixture loads a hand-written empanadas scene; another generates a scene from a list
 * of field names, so that one table of transitions can run over three sequencer types. A test
 * sends a completion message to the Cam object, steps the clock past the marks at 1 s, 2 s and 2.2
 * s, and reads object activity, the trace and the flags on the shared GameManager. Tests of the
 * meal step 2.3 s first, past the release of the UI lock, and then tap.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameManager.h"
#include "game_support/game_engine.h"
#include "recipes/common/scene_sequencer.h"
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
  {"name": "Bite", "position": [9, 9, 0]}, {"name": "Win", "particles": {}},
  {"name": "Dish", "active": false, "position": [0, -1, 0], "shape": {"box": [8, 6]},
   "components": [{"type": "eat"}]})";

// GoogleTest builds a new fixture object per test, so no engine or scene carries over between
// bodies. By the end of SetUp, the load and one step have already let the sequencer start stage
// one.
struct Empanadas : ::testing::Test {
  GameEngine e;
  void SetUp() override {
    // The edit below finds the stock camera by the start of its entry but erases the length of the
    // whole literal, so that literal must match the stock text character for character. If the
    // entry is absent, find returns npos and replace throws out_of_range.
    std::string s = gametest::scene(kEmpanadas);
    // The fixture camera of the shared scene is replaced by the sequencer's own.
    s.replace(s.find(R"({"name": "Main Camera")"), std::string(R"({"name": "Main Camera", "tag": "MainCamera", "camera": {"size": 3.375}},)").size(), "");
    ASSERT_TRUE(e.loadJson(s)) << e.errors[0].text();
    e.step();
  }
  bool on(const char* n) { return e.obj(n).activeSelf(); }
  // Bite marks are root objects with the template's own name, so the count includes the template
  // and takes one off: a scene with no marks has one "Bite" and gives 0.
  int bites() {
    int n = 0;
    for (rt::Obj o : e.world().roots()) n += o.name() == "Bite";
    return n - 1;  // the template
  }
};

}  // namespace

// The body sends no message, so all of this must come from loading and the first step. A count of
// exactly 1 also rules out a second start.
TEST_F(Empanadas, SceneStartStartsStageOne) {
  EXPECT_TRUE(on("Stove"));
  EXPECT_TRUE(on("C1"));
  EXPECT_EQ(GameManager::Instance().loading, 1);
  EXPECT_EQ(e.count("call", {{"obj", "S1"}, {"method", "part1Start"}}), 1u);
}

TEST_F(Empanadas, TransitionOverlayPropsAndUiLock) {
  // Taken before the message, so the trace times below are measured from the completion call. The
  // checks right after the message run without a step and so cover what changes inside the call
  // itself.
  const double t0 = e.now();
  e.world().sendMessage(e.obj("Cam"), "seq1completed");
  EXPECT_TRUE(on("Img"));
  EXPECT_FALSE(on("C1"));
  EXPECT_FALSE(on("S1"));
  EXPECT_TRUE(GameManager::Instance().ForUI);
  // Stops 0.05 s short of the swap to show that the props still stand; the next 0.1 s carries the
  // clock to 1.05 s, just past it.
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
  // The UI lock outlasts the overlay by 0.2 s: at 2.05 s the overlay is gone but the lock is held,
  // and at 2.25 s it is free.
  EXPECT_TRUE(GameManager::Instance().ForUI);
  e.stepFor(0.2);
  EXPECT_FALSE(GameManager::Instance().ForUI);
  const auto cleared = e.when("flag", {{"name", "ForUI"}, {"v", false}});
  // One clearing in the whole trace, so neither the scene start nor the swap at 1 s may log
  // another.
  ASSERT_EQ(cleared.size(), 1u);
  EXPECT_NEAR(cleared[0] - t0, 2.2, 1e-3);
}

TEST_F(Empanadas, FinaleFiveMarksThenTheWin) {
  // No bite before the finale.
  e.tap(e.at(0, -1.5f));
  EXPECT_EQ(bites(), 0);
  e.world().sendMessage(e.obj("Cam"), "fryingdone");
  // The transition frees the UI lock at 2.2 s, so 2.3 s is enough for taps to count as bites.
  e.stepFor(2.3);
  EXPECT_FALSE(GameManager::Instance().ForUI);

  e.tap(e.at(0, -0.5f));  // outside the bite rectangle
  // A point exactly on the border counts as a miss, so the rectangle excludes its edge.
  e.tap(e.at(1.5f, -1.5f));  // on its edge
  EXPECT_EQ(bites(), 0);
  // The five taps land at x = -1, -0.6, -0.2, 0.2 and 0.6, inside the rectangle at the same
  // height.
  for (int i = 0; i < 5; ++i) e.tap(e.at(-1 + 0.4f * i, -1.5f));
  EXPECT_EQ(bites(), 5);
  // The template waits at y = 9, so the test for y below 0 picks out the placed marks alone.
  int placed = 0;
  for (rt::Obj o : e.world().roots())
    if (o.name() == "Bite" && o.position().y < 0) {
      EXPECT_NEAR(o.position().y, -1.5f, 1e-3);
      ++placed;
    }
  EXPECT_EQ(placed, 5);
  // Five marks do not end the meal: the button stays hidden and the unlock unset until one more
  // tap.
  EXPECT_FALSE(on("Next"));
  EXPECT_EQ(e->settings().getInt("honey"), 0);

  // The sixth tap wins and leaves no mark of its own, which is why the count further down is still
  // 5.
  e.tap(e.at(0, -1.5f));
  EXPECT_TRUE(on("Next"));
  EXPECT_FALSE(on("Tap"));
  EXPECT_FALSE(on("SetBtn"));
  EXPECT_TRUE(e.obj("Win").particles()->playing);
  EXPECT_EQ(e->settings().getInt("honey"), 1);
  EXPECT_EQ(e.count("sound", {{"ch", "effect"}, {"clip", "music"}}), 1u);  // lvlwin

  e.tap(e.at(0, -1.5f));  // the meal is over
  EXPECT_EQ(bites(), 5);
  // Five marks plus the winning tap make 6 calls. The tap before the finale, the two misses and
  // the tap after the win never reach biting.
  EXPECT_EQ(e.count("call", {{"obj", "Cam"}, {"method", "biting"}}), 6u);
}

// By 2.3 s the UI lock has gone, and the finale test shows that taps at this height then leave
// marks, so the pause flag is what stops this one.
TEST_F(Empanadas, PausedFinaleIgnoresTaps) {
  e.world().sendMessage(e.obj("Cam"), "fryingdone");
  e.stepFor(2.3);
  GameManager::Instance().ForPause = true;
  e.tap(e.at(0, -1.5f));
  EXPECT_EQ(bites(), 0);
}

// The dish's 8 by 6 box around (0, -1) covers the pressed point, so one press reaches biting
// twice: once through the dish and once through the sequencer's own tap handling. Both marks land
// on the same spot.
TEST_F(Empanadas, PressOnTheDishDuringTheFinaleCountsOneBitePerPath) {
  e.obj("Dish").setActive(true);
  e.world().sendMessage(e.obj("Cam"), "fryingdone");
  e.stepFor(2.3);
  e.moveTo(e.at(0.5f, -1.5f));  // the per-frame step has stored where the finger is
  e.press(e.at(0.5f, -1.5f));
  EXPECT_EQ(e.count("call", {{"obj", "Cam"}, {"method", "biting"}}), 2u);
  // Two marks from one press are the expected result here, so a change that merges the two paths
  // has to change this count.
  EXPECT_EQ(bites(), 2);
  for (rt::Obj o : e.world().roots())
    if (o.name() == "Bite" && o.position().x < 5) {
      EXPECT_NEAR(o.position().x, 0.5f, 1e-3);
      EXPECT_NEAR(o.position().y, -1.5f, 1e-3);
    }
}

namespace {

using Names = std::vector<std::string>;

// A recipe scene reduced to its sequencer: every field wired to an object of the same name,
// all hidden but the first stage and the prompt, so each switch the sequencer makes shows.
struct RecipeScene {
  // The constructor loads the scene and steps once, so the sequencer's start has run when a test
  // first touches it.
  GameEngine e;
  RecipeScene(const std::string& type, const Names& fields) {
    std::string wired, objects;
    // One pass builds both halves of the scene: the pairs that wire the component and the objects
    // they name. For seq1 and col1 the wiring reads "seq1": "seq1", "col1": "col1", with a comma
    // only before later entries.
    for (const std::string& f : fields) {
      wired += (wired.empty() ? "" : ", ") + ("\"" + f + "\": \"" + f + "\"");
      std::string o = R"({"name": ")" + f + "\"";
      if (f != "seq1" && f != "taptext") o += R"(, "active": false)";
      if (f == "bite") o += R"(, "active": true, "position": [9, 9, 0])";
      if (f == "parti") o += R"(, "particles": {})";
      if (f == "taptoeat") o += R"(, "position": [-10, 2, 0])";
      objects += o + "},\n";
    }
    std::string s = gametest::scene(objects + R"({"name": "SetBtn"},
      {"name": "Cam", "tag": "MainCamera", "camera": {"size": 3.375}, "components": [
        {"type": "SettingPopup", "fields": {"set_btn_main": "SetBtn"}},
        {"type": ")" + type + R"(", "fields": {)" + wired + "}}]}");
    // This must equal the stock camera entry exactly, trailing comma included. It has to go
    // because the scene brings its own camera with the MainCamera tag.
    const std::string cam = R"({"name": "Main Camera", "tag": "MainCamera", "camera": {"size": 3.375}},)";
    s.replace(s.find(cam), cam.size(), "");
    // Fatal assertions return from the function and cannot be used in a constructor, so a failed
    // load is reported here and the constructor carries on.
    EXPECT_TRUE(e.loadJson(s)) << (e.errors.empty() ? "" : e.errors[0].text());
    e.step();
  }
  bool on(const std::string& n) { return e.obj(n).activeSelf(); }
  // Looks the component up by its base type, so the same call serves the three recipe types. The
  // result is dereferenced at once, so Cam must carry a sequencer.
  const SceneSequencer& seq() { return *e.obj("Cam").get<SceneSequencer>(); }
  void tap(float x, float y) { e.tap(e.at(x, y)); }
};

// Each string serves as both a field name of the component and the name of the object made for it,
// so a renamed field has to be renamed here and in the transition table.
const Names kEmpanadasFields = {"seq1", "seq2", "seq3", "seq4", "seq5", "col1", "col2", "col3",
                                "img", "stove", "bowl", "mix1", "mix11", "mix2", "mix21", "layers",
                                "next", "taptext", "bite", "parti"};
const Names kHoneyFields = {"seq1", "seq2", "col1", "col2", "img", "stove", "bowl", "mixture",
                            "plate", "next", "taptext", "bite", "parti"};
const Names kEggFields = {"seq1", "seq2", "col1", "col2", "img", "stove", "bowl", "taptoeat",
                          "next", "taptext", "bite", "parti"};

// A type that matches neither name gets the egg fields, which is how sproutmain is served; a
// fourth recipe needs a branch of its own.
const Names& fieldsOf(const std::string& type) {
  return type == "empanadasmain" ? kEmpanadasFields : type == "honneychillimain" ? kHoneyFields : kEggFields;
}

bool contains(const Names& list, const std::string& n) {
  return std::find(list.begin(), list.end(), n) != list.end();
}

// The target of a move; the test compares x and y and leaves z unchecked.
struct Moved { const char* obj; rt::Vec3 at; };

// One completion call and the step it schedules: what changes at once, under the overlay at
// 1 s, and at 2 s when the next step starts the next stage or the meal.
struct Transition {
  // The lists hold object names, which are also field names. A name may stand in both hideNow and
  // hideAt1, as seq2 does for seq2completed; it is then expected to be off from the start.
  const char* type;
  const char* call;
  Names hideNow;
  Names hideAt1, showAt1;
  std::vector<Moved> movedAt1;
  const char* next;
  Names hideAt2, showAt2;
  const char* stage;  // object whose start operation the next step calls; nullptr: the meal
  const char* start;
};

// The message strings are method names and their case matters: the sproutmain rows write Completed
// with a capital C, the others do not.
const Transition kTransitions[] = {
    {"empanadasmain", "seq1completed", {"col1", "seq1"}, {"mix1", "mix11", "stove"}, {"bowl", "seq2"}, {},
     "seq2start", {}, {"col2"}, "seq2", "part2Start"},
    {"empanadasmain", "seq2completed", {"col2", "seq2"}, {"mix2", "mix21", "seq2", "bowl"}, {"seq3"}, {},
     "seq3start", {}, {"col3"}, "seq3", "part3Start"},
    {"empanadasmain", "seq3completed", {"col3"}, {"seq3"}, {"col1", "stove", "seq4"}, {},
     "frying", {}, {}, "seq4", "finalStart"},
    {"empanadasmain", "fryingdone", {"col3"}, {"layers", "stove", "seq4"}, {"seq5"}, {},
     "Eat", {}, {}, nullptr, nullptr},
    {"honneychillimain", "seq1completed", {"col1"}, {"seq1", "bowl"}, {"stove", "seq2"}, {},
     "seq2start", {}, {"col2"}, "seq2", "part2Start"},
    {"honneychillimain", "seq2completed", {"col2"}, {"mixture", "seq2", "stove"}, {"plate"}, {},
     "final", {}, {}, nullptr, nullptr},
    {"sproutmain", "seq1Completed", {"col1", "seq1"}, {}, {"stove"}, {{"bowl", {12, -1.2f, 0}}},
     "seq2start", {"bowl"}, {"col2", "seq2"}, "seq2", "part2Start"},
    {"sproutmain", "seq2Completed", {"col2", "seq2"}, {"stove"}, {}, {{"taptoeat", {0, 2, 0}}},
     "tapEat", {}, {"taptext"}, nullptr, nullptr},
};

}  // namespace

TEST(Sequencers, EachTransitionSwitchesAtOnceUnderTheOverlayAndAtTwoSeconds) {
  for (const Transition& r : kTransitions) {
    SCOPED_TRACE(std::string(r.type) + " " + r.call);
    // Each row loads its own scene, so a transition is sent straight away without playing the
    // stages before it.
    RecipeScene sc(r.type, fieldsOf(r.type));
    GameEngine& e = sc.e;
    // Start from the opposite of every change, so each one is seen.
    for (const Names* l : {&r.hideNow, &r.hideAt1, &r.hideAt2})
      for (const std::string& n : *l) e.obj(n).setActive(true);
    // Runs after the loop that turns objects on, so a name in both kinds of list would start
    // hidden.
    for (const Names* l : {&r.showAt1, &r.showAt2})
      for (const std::string& n : *l) e.obj(n).setActive(false);
    const double t0 = e.now();
    e.world().sendMessage(e.obj("Cam"), r.call);

    EXPECT_TRUE(sc.on("img"));
    EXPECT_TRUE(GameManager::Instance().ForUI);
    for (const std::string& n : r.hideNow) EXPECT_FALSE(sc.on(n)) << n;

    e.stepFor(0.95);
    // Names already hidden by the call itself are left out, because they cannot still be on at
    // 0.95 s.
    for (const std::string& n : r.hideAt1)
      if (!contains(r.hideNow, n)) {
        EXPECT_TRUE(sc.on(n)) << n << " before 1 s";
      }
    for (const std::string& n : r.showAt1) EXPECT_FALSE(sc.on(n)) << n << " before 1 s";
    // Moves begin at 1 s and last 0.1 s, so by 1.15 s taptoeat has gone from x = -10 to 0.
    e.stepFor(0.2);  // 1.15 s: the 0.1 s moves have ended too
    for (const std::string& n : r.hideAt1) EXPECT_FALSE(sc.on(n)) << n;
    for (const std::string& n : r.showAt1) EXPECT_TRUE(sc.on(n)) << n;
    for (const Moved& m : r.movedAt1) {
      EXPECT_NEAR(e.obj(m.obj).position().x, m.at.x, 1e-4) << m.obj;
      EXPECT_NEAR(e.obj(m.obj).position().y, m.at.y, 1e-4) << m.obj;
    }
    EXPECT_TRUE(sc.on("img"));

    e.stepFor(0.8);  // 1.95 s
    EXPECT_TRUE(sc.on("img"));
    EXPECT_FALSE(sc.seq().eating());
    e.stepFor(0.1);  // 2.05 s
    EXPECT_FALSE(sc.on("img"));
    for (const std::string& n : r.hideAt2) EXPECT_FALSE(sc.on(n)) << n;
    for (const std::string& n : r.showAt2) EXPECT_TRUE(sc.on(n)) << n;
    const auto next = e.when("call", {{"obj", "Cam"}, {"method", r.next}});
    ASSERT_EQ(next.size(), 1u);
    EXPECT_NEAR(next[0] - t0, 2.0, 1e-3);
    // A row without a stage leads to the meal, so the sequencer must now report eating instead of
    // starting a stage.
    if (r.stage) {
      const auto start = e.when("call", {{"obj", r.stage}, {"method", r.start}});
      ASSERT_EQ(start.size(), 1u);
      EXPECT_NEAR(start[0] - t0, 2.0, 1e-3);
      EXPECT_FALSE(sc.seq().eating());
    } else {
      EXPECT_TRUE(sc.seq().eating());
    }

    // 2.15 s and 2.25 s bracket the release of the lock, and the trace entry then pins it to 2.2
    // s.
    e.stepFor(0.1);  // 2.15 s
    EXPECT_TRUE(GameManager::Instance().ForUI);
    e.stepFor(0.1);
    EXPECT_FALSE(GameManager::Instance().ForUI);
    const auto cleared = e.when("flag", {{"name", "ForUI"}, {"v", false}});
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_NEAR(cleared[0] - t0, 2.2, 1e-3);
  }
}

TEST(Sequencers, EggRollStartsItsPanStageBeforeShowingIt) {
  RecipeScene sc("sproutmain", kEggFields);
  sc.e.world().sendMessage(sc.e.obj("Cam"), "seq1Completed");
  sc.e.stepFor(2.1);
  // Positions in the trace give the order even when two events share a time stamp. A value of -1
  // means the event was not seen.
  int started = -1, shown = -1, i = 0;
  for (const auto& l : sc.e->trace().lines()) {
    if (l.value("ev", "") == "call" && l.value("method", "") == "part2Start") started = i;
    if (l.value("ev", "") == "active" && l.value("obj", "") == "seq2" && l.value("v", false)) shown = i;
    ++i;
  }
  ASSERT_GE(started, 0);
  ASSERT_GE(shown, 0);
  EXPECT_LT(started, shown);
}

TEST(Sequencers, SceneStartStartsStageOneAndPointsTheLoadingScreenAtTheSelection) {
  struct Row { const char* type; const char* start; Names shown; };
  const Row rows[] = {
      {"empanadasmain", "part1Start", {"stove", "col1"}},
      {"honneychillimain", "part1Start", {}},
      {"sproutmain", "part1start", {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    RecipeScene sc(r.type, fieldsOf(r.type));
    EXPECT_EQ(GameManager::Instance().loading, 1);
    EXPECT_EQ(sc.e.count("call", {{"obj", "seq1"}, {"method", r.start}}), 1u);
    // Compares activity with membership in the row, so an object missing from the list must be
    // hidden. No row lists img, so the overlay has to be off at scene start.
    for (const char* n : {"stove", "col1", "img"}) EXPECT_EQ(sc.on(n), contains(r.shown, n)) << n;
    EXPECT_FALSE(GameManager::Instance().ForUI);
  }
}

TEST(Sequencers, MealEndUnlocksTheNextRecipeExceptAfterTheEggRoll) {
  struct Row { const char* type; const char* last; const char* key; };
  const Row rows[] = {
      {"honneychillimain", "seq2completed", "sprout"},
      {"sproutmain", "seq2Completed", nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    // The last completion is sent to a fresh scene; the meal does not need the earlier stages to
    // have been played.
    RecipeScene sc(r.type, fieldsOf(r.type));
    sc.e.world().sendMessage(sc.e.obj("Cam"), r.last);
    sc.e.stepFor(2.3);
    // Five marks at x = -0.5, -0.3, -0.1, 0.1 and 0.3, followed by the sixth tap that ends the
    // meal.
    for (int i = 0; i < 5; ++i) sc.tap(-0.5f + 0.2f * i, -1.5f);
    EXPECT_FALSE(sc.on("next"));
    sc.tap(0, -1.5f);
    EXPECT_TRUE(sc.on("next"));
    EXPECT_FALSE(sc.on("taptext"));
    EXPECT_TRUE(sc.e.obj("parti").particles()->playing);
    EXPECT_FALSE(sc.seq().eating());
    // A null key means that no unlock is expected, so the setting stays at 0 after the egg roll.
    EXPECT_EQ(sc.e->settings().getInt("sprout"), r.key ? 1 : 0);
    EXPECT_EQ(sc.e->settings().getInt("honey"), 0);
    EXPECT_EQ(sc.on("SetBtn"), r.key == nullptr);  // the egg roll leaves the settings button
  }
}
