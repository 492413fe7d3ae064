// The meat recipe: its sequencer with probe stages (order, no stage twice, the overlay, the
// meal), then the real scene played by drags: each stage's timings and sounds, and the whole
// dish from the bowl to the last bite.
#include <gtest/gtest.h>

#include <set>

#include "game_support/game_engine.h"
#include "interaction/dragmain.h"
#include "platform/scene/parts/animator.h"
#include "recipes/recipe_scene.h"

using gametest::GameEngine;

namespace {

// ---- the sequencer ----------------------------------------------------------------------

const char* kSequencer = R"(
  {"name": "Cam", "tag": "MainCamera", "camera": {"size": 3.375}, "components": [
    {"type": "SettingPopup", "fields": {"set_btn_main": "SetBtn"}},
    {"type": "meatmain", "fields": {"seq1": "S1", "seq2": "S2", "seq3": "S3", "seq4": "S4",
      "stove": "Stove", "bowl": "Bowl", "img": "Img", "next": "Next", "taptext": "Tap",
      "bite": "Bite", "parti": "Win", "tray": "Tray", "glaze": "Glaze", "brush": "Brush",
      "glazeAt": "BrushAt"}}]},
  {"name": "S1", "active": false, "components": [{"type": "Probe"}]},
  {"name": "S2", "active": false, "components": [{"type": "Probe"}]},
  {"name": "S3", "active": false, "components": [{"type": "Probe"}]},
  {"name": "S4", "active": false}, {"name": "Stove", "active": false}, {"name": "Bowl"},
  {"name": "Img", "active": false}, {"name": "Next", "active": false}, {"name": "Tap"},
  {"name": "SetBtn"}, {"name": "Bite", "position": [9, 9, 0]}, {"name": "Win", "particles": {}},
  {"name": "Tray", "active": false}, {"name": "Glaze", "sprite": {"image": "box", "color": [1, 1, 1, 0]}},
  {"name": "Brush", "active": false, "position": [0, 0.5, 0]}, {"name": "BrushAt", "position": [4, -2, 0]})";

struct Sequencer : ::testing::Test {
  GameEngine e;
  void SetUp() override {
    std::string s = gametest::scene(kSequencer);
    const std::string cam = R"({"name": "Main Camera", "tag": "MainCamera", "camera": {"size": 3.375}},)";
    s.replace(s.find(cam), cam.size(), "");
    ASSERT_TRUE(e.loadJson(s)) << e.errors[0].text();
    e.step();
  }
  bool on(const char* n) { return e.obj(n).activeSelf(); }
  void report(const char* op) { e.world().sendMessage(e.obj("Cam"), op); }
  std::vector<std::string> starts() {
    std::vector<std::string> out;
    for (const auto& c : e.events("call")) {
      const std::string m = c.value("method", "");
      if (m == "part1Start" || m == "part2Start" || m == "part3Start") out.push_back(m);
    }
    return out;
  }
};

}  // namespace

TEST_F(Sequencer, OpensTheBowlAtOnceAndIgnoresReportsOutOfTurn) {
  EXPECT_EQ(starts(), std::vector<std::string>{"part3Start"});
  EXPECT_TRUE(on("S3"));
  EXPECT_FALSE(on("Img"));
  EXPECT_EQ(GameManager::Instance().loading, 1);  // Next leads back to the selection
  // The pan stages have not run: their reports, and a second opening, start nothing.
  report("seq1completed");
  report("seq2completed");
  e.stepFor(3);
  EXPECT_EQ(starts(), std::vector<std::string>{"part3Start"});
  EXPECT_FALSE(on("Img"));
}

TEST_F(Sequencer, BowlThenPanThenTheMealEachStageOnce) {
  const double t0 = e.now();
  report("seq3completed");
  EXPECT_TRUE(on("Img"));
  EXPECT_FALSE(on("S3"));
  EXPECT_TRUE(GameManager::Instance().ForUI);
  report("seq3completed");  // twice: still one transition
  e.stepFor(1.05);
  EXPECT_FALSE(on("Bowl"));
  EXPECT_TRUE(on("Stove"));
  EXPECT_TRUE(on("S1"));
  EXPECT_TRUE(on("Tray"));  // the mixture, shaped, rests by the stove
  e.stepFor(1.0);
  const auto pan = e.when("call", {{"obj", "S1"}, {"method", "part1Start"}});
  ASSERT_EQ(pan.size(), 1u);
  EXPECT_NEAR(pan[0] - t0, 2.0, 1e-3);
  EXPECT_FALSE(on("Img"));
  e.stepFor(0.25);
  EXPECT_FALSE(GameManager::Instance().ForUI);

  // From the base to the glaze at once, as in the pan nothing changes but the stage.
  report("seq1completed");
  EXPECT_FALSE(on("S1"));
  EXPECT_TRUE(on("S2"));
  EXPECT_FALSE(on("Img"));
  report("seq1completed");
  EXPECT_EQ(starts(), (std::vector<std::string>{"part3Start", "part1Start", "part2Start"}));

  // The glaze done: the brush carries it onto the loaf in sight, and only then the overlay.
  report("seq2completed");
  EXPECT_FALSE(on("S2"));
  EXPECT_FALSE(on("Img"));
  EXPECT_TRUE(on("Brush"));
  e.stepFor(0.85);
  EXPECT_LT(std::abs(e.obj("Brush").position().x - 4), 0.5f);  // over the loaf
  EXPECT_LT(e.obj("Glaze").color().a, 0.2f);
  report("seq2completed");  // while glazing: still one glazing
  e.stepFor(1.6);
  EXPECT_FLOAT_EQ(e.obj("Glaze").color().a, 1.0f);
  EXPECT_FALSE(on("Brush"));
  EXPECT_TRUE(on("Img"));
  EXPECT_TRUE(GameManager::Instance().ForUI);
  e.tap(e.at(0, -1.5f));
  EXPECT_EQ(e.count("call", {{"method", "biting"}}), 0u);
  e.stepFor(1.05);
  EXPECT_FALSE(on("Stove"));
  EXPECT_FALSE(on("Tray"));
  EXPECT_TRUE(on("S4"));
  e.stepFor(1.2);
  EXPECT_FALSE(on("Img"));
  report("seq2completed");  // after the meal began: nothing
  e.stepFor(2.5);
  EXPECT_FALSE(on("Img"));
  EXPECT_EQ(starts(), (std::vector<std::string>{"part3Start", "part1Start", "part2Start"}));
  EXPECT_EQ(e.count("call", {{"method", "Eat"}}), 1u);

  for (int i = 0; i < 6; ++i) e.tap(e.at(-1 + 0.4f * i, -1.5f));
  EXPECT_TRUE(on("Next"));
  EXPECT_FALSE(on("Tap"));
  EXPECT_FALSE(on("SetBtn"));  // hidden at the win, as the other dishes do
  EXPECT_TRUE(e.obj("Win").particles()->playing);
  // No recipe is unlocked by the meat.
  EXPECT_EQ(e.count("setting", {{"key", "honey"}}) + e.count("setting", {{"key", "sprout"}}), 0u);
}

// ---- the real scene ---------------------------------------------------------------------

namespace {

constexpr int kMeat = 5;
constexpr double kDt = testsupport::TestEngine::kDt;

struct Meat : recipetest::RecipeScene {
  Meat() : RecipeScene(kMeat) {}

  // The instant of the last call of `method`, or -1.
  double lastCall(const std::string& method) {
    const auto& l = events("call");
    for (auto it = l.rbegin(); it != l.rend(); ++it)
      if (it->value("method", "") == method) return it->value("t", 0.0);
    return -1;
  }
  // Wait for a call of `method`; its time or -1.
  double waitCall(const std::string& method, double seconds = 15) {
    const size_t before = calls(method);
    if (!waitFor([&] { return calls(method) > before; }, seconds)) return -1;
    return lastCall(method);
  }

  void playBowlTo(const std::string& until) {
    ASSERT_TRUE(waitFor([&] { return armed("seq3/bread") && lockFree(); }));
    const char* order[] = {"bread", "milk", "beef", "egg1", "egg", "coriander", "worce", "sauce",
                           "salt", "pepper", "spoon"};
    for (size_t i = 0; i + 1 < std::size(order) && order[i] != until; ++i)
      pour(std::string("seq3/") + order[i], "bowl", std::string("seq3/") + order[i + 1]);
  }
  void playBowl() {
    playBowlTo("spoon");
    if (testing::Test::HasFatalFailure()) return;
    drag("seq3/spoon", "bowl");
    ASSERT_GE(waitCall("part1Start", 10), 0);
  }
  void playBaseTo(const std::string& until) {
    ASSERT_TRUE(waitFor([&] { return armed("seq1/oil") && lockFree(); }));
    const char* order[] = {"oil", "onion", "ginger", "spoon"};
    for (size_t i = 0; i + 1 < std::size(order) && order[i] != until; ++i)
      pour(std::string("seq1/") + order[i], "stove/pan", std::string("seq1/") + order[i + 1]);
  }
  void playBase() {
    playBaseTo("spoon");
    if (testing::Test::HasFatalFailure()) return;
    drag("seq1/spoon", "stove/pan");
    ASSERT_GE(waitCall("part2Start", 8), 0);
  }
  void playGlazeTo(const std::string& until) {
    ASSERT_TRUE(waitFor([&] { return armed("seq2/ketchup") && lockFree(); }));
    const char* order[] = {"ketchup", "masala", "paprika", "onion", "mustard", "garlic", "spoon"};
    for (size_t i = 0; i + 1 < std::size(order) && order[i] != until; ++i)
      pour(std::string("seq2/") + order[i], "stove/pan", std::string("seq2/") + order[i + 1]);
  }
  // The back sounds played since the trace line `from`.
  size_t backs(size_t from) {
    size_t n = 0;
    const auto& lines = engine.trace().lines();
    for (size_t i = from; i < lines.size(); ++i)
      n += lines[i].value("ev", "") == "sound" && lines[i].value("clip", "") == "back";
    return n;
  }
};

}  // namespace

TEST(MeatBowl, PlatesEndTheirPourWithBackAndTheEggsCrackOneAfterTheOther) {
  Meat k;
  ASSERT_TRUE(k.waitFor([&] { return k.armed("seq3/bread") && k.lockFree(); }));
  EXPECT_EQ(k.responsive(), std::vector<std::string>{"seq3/bread"});
  size_t from = k.mark();
  k.pour("seq3/bread", "bowl", "seq3/milk");
  EXPECT_EQ(k.backs(from), 1u);  // a plate
  from = k.mark();
  k.pour("seq3/milk", "bowl", "seq3/beef");
  EXPECT_EQ(k.backs(from), 0u);
  EXPECT_EQ(k.sounds("effect", "play", "back2"), 0u);
  EXPECT_EQ(k.obj("seq3/milk").sprite()->layer, "Default");
  k.pour("seq3/beef", "bowl", "seq3/egg1");

  k.drag("seq3/egg1", "bowl");
  const double added = k.waitCall("eggAdded", 4);
  ASSERT_GE(added, 0);
  EXPECT_EQ(k.calls("eggAdded"), 1u);
  EXPECT_FALSE(k.obj("seq3/egg1").activeSelf());
  EXPECT_TRUE(k.obj("bowl/fill/base/l_egg1").activeSelf());
  EXPECT_EQ(k.sounds("effect", "play", "eggcrack"), 1u);
  // The second egg is home already; the slide-in arms it 1.5 s later.
  EXPECT_TRUE(k.waitFor([&] { return k.now() >= added + 1.45; }, 2));
  EXPECT_FALSE(k.armed("seq3/egg"));
  EXPECT_FALSE(k.lockFree());
  ASSERT_TRUE(k.waitFor([&] { return k.armed("seq3/egg"); }, 1));
  EXPECT_NEAR(k.now() - added, 1.5, 2 * kDt);
  EXPECT_TRUE(k.lockFree());
  EXPECT_TRUE(k.obj("seq3/indication1").activeSelf());

  k.drag("seq3/egg", "bowl");
  ASSERT_GE(k.waitCall("eggAdded", 4), 0);
  EXPECT_EQ(k.calls("eggAdded"), 2u);
  EXPECT_TRUE(k.obj("bowl/fill/base/l_egg2").activeSelf());
  // The first group leaves (1.5 s), then coriander arrives armed (1.5 s).
  ASSERT_TRUE(k.waitFor([&] { return k.armed("seq3/coriander") && k.lockFree(); }, 3.2));
  EXPECT_EQ(k.responsive(), std::vector<std::string>{"seq3/coriander"});
  for (const char* gone : {"seq3/bread", "seq3/milk", "seq3/beef", "seq3/egg"})
    EXPECT_GE(std::abs(k.obj(gone).position().x), 11.9f) << gone;
}

TEST(MeatBowl, PepperClearsTheCounterAndTheStirHandsOverToThePan) {
  Meat k;
  k.playBowlTo("pepper");
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  k.drag("seq3/pepper", "bowl");
  ASSERT_TRUE(k.waitFor([&] { return k.armed("seq3/spoon") && k.lockFree(); }, 9));
  EXPECT_TRUE(k.obj("seq3/indication1").activeSelf());
  EXPECT_EQ(k.responsive(), std::vector<std::string>{"seq3/spoon"});
  for (const char* gone : {"seq3/coriander", "seq3/worce", "seq3/sauce", "seq3/salt", "seq3/pepper"})
    EXPECT_GE(std::abs(k.obj(gone).position().x), 11.9f) << gone;

  k.drag("seq3/spoon", "bowl");
  const double dropped = k.lastCall("StirBowl");
  ASSERT_GE(dropped, 0);
  EXPECT_TRUE(k.waitFor([&] { return k.obj("bowl/fill/mixlayer").activeSelf(); }, 1.1));
  EXPECT_FALSE(k.obj("bowl/fill/base").activeSelf());
  const double reported = k.waitCall("seq3completed", 8);
  EXPECT_NEAR(reported - dropped, 7.0, 1e-3);
  EXPECT_TRUE(k.obj("bowl/fill/finallayer").activeSelf());
  const double pan = k.waitCall("part1Start", 3);
  EXPECT_NEAR(pan - reported, 2.0, 1e-3);
  EXPECT_FALSE(k.obj("bowl").activeSelf());
  EXPECT_TRUE(k.obj("stove").activeSelf());
  // The stirred mixture, shaped into its loaf, waits unglazed on the tray beside the stove.
  EXPECT_TRUE(k.obj("tray/loaf").activeInHierarchy());
  EXPECT_EQ(k.obj("tray/loaf/glaze").color().a, 0.0f);
}

TEST(MeatBase, ShortPourHoldsTwoSecondsAndItemsKeepTheDragLayer) {
  Meat k;
  k.playBowl();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  ASSERT_TRUE(k.waitFor([&] { return k.armed("seq1/oil") && k.lockFree(); }));
  const size_t from = k.mark();
  rt::Obj oil = k.obj("seq1/oil"), layer = k.obj("stove/pan/fill/base/l_oil");
  k.drag("seq1/oil", "stove/pan");
  const double t0 = k.lastCall("AddOil");
  double full = -1, turning = -1;
  while (k.now() - t0 < 4.5) {
    k.step();
    if (full < 0 && std::abs(layer.localScale().x - 0.98f) < 1e-5f) full = k.now() - t0;
    if (turning < 0 && k.now() - t0 > 1.5 && oil.rotation() > -119.9f) turning = k.now() - t0;
  }
  EXPECT_NEAR(full, 3.2, 2 * kDt);     // grown with no delay from the pour at 1 s
  EXPECT_NEAR(turning, 3.0, 2 * kDt);  // a hold of 2 s
  EXPECT_EQ(oil.sprite()->layer, "drag");
  EXPECT_EQ(k.backs(from), 0u);
  EXPECT_EQ(k.sounds("effect", "play", "back2"), 0u);
  EXPECT_EQ(k.sounds("effect", "play", "mov"), 1u);  // the bowl's stir only: no pour plays mov

  // The oil shimmers on the onion's pour too: its flag is never cleared.
  ASSERT_TRUE(k.waitFor([&] { return k.armed("seq1/onion") && k.lockFree(); }, 1));
  k.drag("seq1/onion", "stove/pan");
  k.stepFor(1.5);
  EXPECT_TRUE(k.obj("stove/pan/fill/base/oil_layer").animator()->enabled);
  EXPECT_EQ(k.obj("seq1/onion/food").color().a < 1.0f, true);
  ASSERT_TRUE(k.waitFor([&] { return k.armed("seq1/ginger") && k.lockFree(); }, 4));
  EXPECT_EQ(k.obj("seq1/onion").sprite()->layer, "drag");

  k.pour("seq1/ginger", "stove/pan", "seq1/spoon");
  k.drag("seq1/spoon", "stove/pan");
  const double dropped = k.lastCall("OnMixing1");
  EXPECT_NEAR(k.waitCall("seq1completed", 7) - dropped, 6.0, 1e-3);
  EXPECT_TRUE(k.obj("stove/pan/fill/fry").animator()->enabled);  // stays stirring
  EXPECT_EQ(k.calls("part2Start"), 1u);
}

TEST(MeatGlaze, MasalaHidesTheBaseAtOnceOnlyItEndsWithBackAndTheStirLastsSeven) {
  Meat k;
  k.playBowl();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  k.playBase();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const size_t from = k.mark();
  k.playGlazeTo("masala");
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_TRUE(k.obj("stove/pan/fill/fry").activeSelf());
  k.drag("seq2/masala", "stove/pan");
  EXPECT_FALSE(k.obj("stove/pan/fill/fry").activeSelf());
  EXPECT_FALSE(k.obj("stove/pan/fill/fry").animator()->enabled);
  // The swap: the second group comes in, paprika armed under indication1.
  ASSERT_TRUE(k.waitFor([&] { return k.armed("seq2/paprika") && k.lockFree(); }, 7));
  EXPECT_TRUE(k.obj("seq2/indication1").activeSelf());
  EXPECT_EQ(k.responsive(), std::vector<std::string>{"seq2/paprika"});
  k.pour("seq2/paprika", "stove/pan", "seq2/onion");
  EXPECT_TRUE(k.obj("seq2/indication2").activeSelf());
  k.pour("seq2/onion", "stove/pan", "seq2/mustard");
  k.pour("seq2/mustard", "stove/pan", "seq2/garlic");
  k.pour("seq2/garlic", "stove/pan", "seq2/spoon");
  EXPECT_EQ(k.backs(from), 1u);  // the masala, a plate, and nothing else

  k.drag("seq2/spoon", "stove/pan");
  const double dropped = k.lastCall("OnMixing2");
  ASSERT_TRUE(k.waitFor([&] { return k.obj("stove/pan/fill/finallayer").activeSelf(); }, 9));
  EXPECT_NEAR(k.now() - dropped, 8.0, 2 * kDt);  // arrival at 1 s, then 7 s of stirring
  EXPECT_FALSE(k.obj("stove/pan/fill/base").activeSelf());
  EXPECT_NEAR(k.waitCall("seq2completed", 3) - dropped, 10.0, 1e-3);
}

// Every drop of every pour falls into the bowl or the pan and none falls through it.
TEST(MeatLooks, EveryPourLandsInTheBowlOrThePan) {
  Meat k;
  std::set<std::string> faults;
  k.onWait = [&] {
    if (k.obj("seq3").activeSelf()) k.collectPourFaults("seq3", "bowl", faults);
    if (k.obj("seq1").activeSelf()) k.collectPourFaults("seq1", "stove/pan", faults);
    if (k.obj("seq2").activeSelf()) k.collectPourFaults("seq2", "stove/pan", faults);
  };
  k.playBowl();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  k.playBase();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  k.playGlazeTo("spoon");
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(faults, std::set<std::string>{});
}

// The bowl holds each pour 2.2 s and the pan 2 s; either way the poured items come home as they
// left, no plate grey and no bottle a size too big.
TEST(MeatLooks, PouredItemsComeHomeAsTheyLeft) {
  Meat k;
  k.playBowl();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  std::vector<std::string> items;
  for (const char* n : {"bread", "milk", "beef", "coriander", "worce", "sauce", "salt", "pepper"})
    items.push_back(std::string("seq3/") + n);
  EXPECT_EQ(k.offRest(items), std::vector<std::string>{});
  k.playBase();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(k.offRest({"seq1/oil", "seq1/onion", "seq1/ginger"}), std::vector<std::string>{});
}

// The whole dish: the stages in the order bowl, base, glaze, each once; whenever a draggable
// item is armed the lock is clear and its hint shows; the meal writes no unlock key.
TEST(MeatPlaythrough, BowlPanPlateWithTheLockClearWheneverSomethingIsArmed) {
  Meat k;
  k.watchHints = true;
  k.watchFingertips = true;
  int unfree = 0, unhinted = 0;
  auto watch = [&] {
    for (const std::string& p : k.responsive()) {
      rt::Obj o = k.obj(p);
      auto* d = o.get<dragmain>();
      if (!d) continue;
      if (!k.lockFree()) ++unfree;
      if (!d->indi1.activeInHierarchy()) ++unhinted;
    }
  };
  // Check every frame while the player waits between drags.
  auto pourWatched = [&](const std::string& item, const std::string& target, const std::string& next) {
    k.drag(item, target);
    ASSERT_TRUE(k.waitFor([&] { watch(); return k.armed(next) && k.lockFree(); })) << item;
    for (int i = 0; i < 10; ++i) { watch(); k.step(); }
  };
  ASSERT_TRUE(k.waitFor([&] { watch(); return k.armed("seq3/bread"); }));
  for (const auto& [stage, target, items] :
       std::vector<std::tuple<std::string, std::string, std::vector<std::string>>>{
           {"seq3", "bowl", {"bread", "milk", "beef", "egg1", "egg", "coriander", "worce", "sauce", "salt", "pepper", "spoon"}},
           {"seq1", "stove/pan", {"oil", "onion", "ginger", "spoon"}},
           {"seq2", "stove/pan", {"ketchup", "masala", "paprika", "onion", "mustard", "garlic", "spoon"}}}) {
    ASSERT_TRUE(k.waitFor([&, s = stage, first = items[0]] { watch(); return k.armed(s + "/" + first); }, 12))
        << stage;
    for (size_t i = 0; i + 1 < items.size(); ++i)
      pourWatched(stage + "/" + items[i], target, stage + "/" + items[i + 1]);
    k.drag(stage + "/spoon", target);
  }
  EXPECT_EQ(unfree, 0);
  EXPECT_EQ(unhinted, 0);
  EXPECT_EQ(k.hintFaults, std::vector<std::string>{});
  ASSERT_TRUE(k.waitFor([&] { return k.obj("seq4").activeSelf() && !k.obj("img").activeSelf(); }, 17));
  k.step(15);
  std::vector<std::string> order;
  for (const auto& e : k.events("call")) {
    const std::string m = e.value("method", "");
    if (m.find("Start") != std::string::npos || m.find("completed") != std::string::npos) order.push_back(m);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"seq2completed", "part3Start", "seq3completed", "part1Start",
                                             "seq1completed", "part2Start", "seq2completed"}));
  const size_t settingsBefore = k.events("setting").size();
  rt::Vec2 gear, gearSize;
  ASSERT_TRUE(k.engine.uiRect(k.obj("SettingsCanvas/set_btn_main"), gear, gearSize));
  k.eat(-1.6f);
  EXPECT_EQ(k.sounds("effect", "play", "bite"), 5u);
  EXPECT_EQ(k.sounds("effect", "play", "lvlwin"), 1u);
  EXPECT_TRUE(k.obj("SettingsCanvas/next_btn").activeSelf());
  EXPECT_FALSE(k.obj("seq4/taptext").activeSelf());
  // The meal unlocks nothing: it only remembers it was cooked.
  const auto settings = k.events("setting");
  ASSERT_EQ(settings.size(), settingsBefore + 1);
  EXPECT_EQ(settings.back().value("key", ""), "cooked_meat");
  // The gear is gone at the win: a tap where it was leaves Next alone, with no panel over it.
  EXPECT_FALSE(k.obj("SettingsCanvas/set_btn_main").activeSelf());
  k.tap(gear);
  k.step(5);
  EXPECT_FALSE(k.obj("SettingPanelPopup").activeInHierarchy());
  EXPECT_FALSE(GameManager::Instance().ForPause);
  EXPECT_EQ(k.events("setting").size(), settingsBefore + 1);
  EXPECT_EQ(k.engine.settings().getInt("honey"), 0);
  EXPECT_EQ(k.engine.settings().getInt("sprout"), 0);
}

// Every pour sounds while it pours (an egg with its crack), and both pan stirs sound from the
// spoon's arrival to its last turn, not only at the drop.
TEST(MeatSounds, EveryPourAndBothPanStirsAreHeard) {
  Meat k;
  k.playBowl();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  k.playBase();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  k.playGlazeTo("spoon");
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  k.drag("seq2/spoon", "stove/pan");
  ASSERT_GE(k.waitCall("seq2completed", 11), 0);

  std::vector<double> heard;
  for (const auto& e : k.events("sound"))
    if (e.value("op", "") == "play") heard.push_back(e.value("t", 0.0));
  auto startsIn = [&](double from, double to) {
    std::vector<double> out;
    for (double t : heard)
      if (t >= from - 1e-6 && t <= to + 1e-6) out.push_back(t);
    return out;
  };
  const std::set<std::string> pours = {
      "AddBread", "AddMilk", "AddBeef", "AddEgg1", "AddEgg", "AddCorni", "AddWorce", "AddSauce",
      "AddSalt", "AddPepper", "AddOil", "AddOnion", "AddGinger", "AddKetucp", "AddMasala",
      "AddPaprika", "AddMustard", "AddGarlic"};
  std::vector<std::string> silent;
  size_t seen = 0;
  for (const auto& e : k.events("call")) {
    const std::string m = e.value("method", "");
    if (!pours.count(m)) continue;
    ++seen;
    // From the tip (1 s after the drop) to the turn back: the settle's back does not count.
    const double t = e.value("t", 0.0);
    if (startsIn(t + 0.9, t + 2.9).empty()) silent.push_back(e.value("obj", "") + " " + m);
  }
  EXPECT_EQ(seen, 19u);  // AddOnion twice: the base's onion and the glaze's
  EXPECT_EQ(silent, std::vector<std::string>{});

  for (const auto& [method, stir] : {std::pair{"OnMixing1", 3.0}, std::pair{"OnMixing2", 7.0}}) {
    const double arrive = k.callTime(method) + 1.0, end = arrive + stir;
    const auto starts = startsIn(arrive, end);
    ASSERT_FALSE(starts.empty()) << method;
    // Each start carries the sound on for the length of "mix" (1.5 s).
    double covered = arrive;
    for (double t : starts) {
      EXPECT_LE(t - covered, 0.05) << method << ": silent from " << covered - arrive << " s";
      covered = std::max(covered, t + 1.5);
    }
    EXPECT_GE(covered, end - 0.05) << method;
  }
}

namespace {

struct Box {
  float x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The middle of a sprite drawn at `centre`: its see-through margins may touch a neighbour.
Box core(rt::Vec3 centre, rt::Vec2 size) {
  const float hw = size.x * 0.4f, hh = size.y * 0.4f;
  return {centre.x - hw, centre.y - hh, centre.x + hw, centre.y + hh};
}

}  // namespace

// Each armed item's hint: the fingertip rests on that item and on no other, and neither the
// resting hand nor the trail's arrow lies over another item on the counter.
TEST(MeatHints, EachHintRestsOnItsOwnItemAlone) {
  Meat k;
  std::vector<std::string> faults;
  auto check = [&](const std::string& path) {
    rt::Obj item = k.obj(path);
    const dragmain* d = item.get<dragmain>();
    if (!d || !d->indi1.activeInHierarchy()) return faults.push_back(path + ": no hint");
    rt::Obj hint = d->indi1, tipObj = k.childNamed(hint, "tip"), trail = k.childNamed(hint, "trail");
    const rt::Vec3 tip = tipObj.position();
    // The hand at rest: its fingertip on the tip (the hand's art puts it at its lower left).
    const rt::Vec2 handSize{150 / 160.0f, 170 / 160.0f};
    const Box hand = core({tip.x + 0.32f, tip.y + 0.47f, 0}, handSize);
    // The dashed arc and its arrowhead fill the trail's art edge to edge, in its lower half.
    const rt::Vec3 tc = trail.position();
    const rt::Vec2 ts = trail.sprite()->size;
    const Box arrow{tc.x - ts.x * 0.47f, tc.y - ts.y * 0.3f, tc.x + ts.x * 0.47f, tc.y + ts.y * 0.14f};
    if (!item.shape() || !rt::outlineContains(rt::shapeOutline(*item.shape(), item.worldMatrix()), {tip.x, tip.y}))
      faults.push_back(path + ": the fingertip is off it");
    // The other items of the stage, used or not (a used one has lost its shape, not its looks).
    rt::Obj stage = item.parent();
    for (int i = 0; i < stage.childCount(); ++i) {
      rt::Obj o = stage.child(i);
      if (o == item || !o.activeInHierarchy() || !o.sprite() || o.sprite()->layer == "Front") continue;
      const Box b = core(o.position(), {o.sprite()->size.x * 1.125f, o.sprite()->size.y * 1.125f});
      if (tip.x > b.x0 && tip.x < b.x1 && tip.y > b.y0 && tip.y < b.y1)
        faults.push_back(path + ": the fingertip is on " + o.path());
      if (hand.overlaps(b)) faults.push_back(path + ": the hand covers " + o.path());
      if (arrow.overlaps(b)) faults.push_back(path + ": the arrow lies on " + o.path());
    }
  };
  for (const auto& [stage, target, items] :
       std::vector<std::tuple<std::string, std::string, std::vector<std::string>>>{
           {"seq3", "bowl", {"bread", "milk", "beef", "egg1", "egg", "coriander", "worce", "sauce", "salt", "pepper", "spoon"}},
           {"seq1", "stove/pan", {"oil", "onion", "ginger", "spoon"}},
           {"seq2", "stove/pan", {"ketchup", "masala", "paprika", "onion", "mustard", "garlic", "spoon"}}}) {
    for (const std::string& n : items) {
      const std::string path = stage + "/" + n;
      ASSERT_TRUE(k.waitFor([&] { return k.armed(path) && k.lockFree(); }, 14)) << path;
      k.step(2);  // the follower has placed the hint
      check(path);
      k.drag(path, target);
    }
  }
  EXPECT_EQ(faults, std::vector<std::string>{});
}
