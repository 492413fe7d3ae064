// The empanadas recipe through the engine with the real scene: each stage's turns, locks and
// sounds, and a whole playthrough by drags and taps.
#include "platform/scene/parts/animator.h"
#include "platform/scene/parts/particles.h"
#include "recipes/empanadas/kitchen_fixture.h"

using empanadastest::Kitchen;

TEST(EmpanadasFilling, OnlyTheOilIsArmedAtStart) {
  Kitchen k;
  ASSERT_TRUE(k.waitFor([&] { return k.armed("col1/oil"); }, 2));
  EXPECT_EQ(k.responsive(), std::vector<std::string>{"col1/oil"});
  EXPECT_TRUE(k.obj("col1/indication1").activeSelf());
  // A press on the onion, which is home but not armed, does not pick it up.
  const rt::Vec3 onion = k.obj("col1/onion").position();
  k.drag("col1/onion", "stove/pan");
  k.step(5);
  EXPECT_EQ(k.obj("col1/onion").position(), onion);
  EXPECT_EQ(k.calls("AddOnion"), 0u);
}

TEST(EmpanadasFilling, TomatoSwapsTheGroupsAndArmsOnlyTheMushroom) {
  Kitchen k;
  ASSERT_TRUE(k.waitFor([&] { return k.armed("col1/oil"); }));
  for (const char* item : {"oil", "onion", "verm"}) {
    const std::string next = item == std::string("oil") ? "onion" : item == std::string("onion") ? "verm" : "tomato";
    k.pour(std::string("col1/") + item, "stove/pan", "col1/" + next);
  }
  k.drag("col1/tomato", "stove/pan");
  ASSERT_TRUE(k.waitFor([&] { return k.lockFree(); }, 10));
  EXPECT_EQ(k.responsive(), std::vector<std::string>{"col1/mushroom"});
  k.stepFor(0.6);  // the first group is still on its 2 s way out
  for (const char* gone : {"col1/oil", "col1/onion", "col1/verm", "col1/tomato"})
    EXPECT_GE(std::abs(k.obj(gone).position().x), 11.9f) << gone;
  for (const char* here : {"col1/coriander", "col1/sauce", "col1/salt", "col1/pepper"})
    EXPECT_LT(std::abs(k.obj(here).position().x), 5.0f) << here;
  EXPECT_NEAR(k.obj("col1/indication1").position().x, -4.2f, 1e-4);
  EXPECT_NEAR(k.obj("col1/indication1").position().y, 0.7f, 1e-4);
}

TEST(EmpanadasFilling, AfterThePepperOnlyTheStoveRespondsThreeSecondsLater) {
  Kitchen k;
  ASSERT_TRUE(k.waitFor([&] { return k.armed("col1/oil"); }));
  const char* order[] = {"oil", "onion", "verm", "tomato", "mushroom", "sauce", "coriander", "salt", "pepper"};
  for (size_t i = 0; i + 1 < std::size(order); ++i)
    k.pour(std::string("col1/") + order[i], "stove/pan", std::string("col1/") + order[i + 1]);
  k.drag("col1/pepper", "stove/pan");
  // Settle of the pepper: its back sound, 4.2 s after the drop.
  ASSERT_TRUE(k.waitFor([&] { return k.obj("col1/sauce").position().x > 11.9f; }, 8));
  EXPECT_TRUE(k.responsive().empty());
  ASSERT_TRUE(k.waitFor([&] { return !k.responsive().empty(); }, 4));
  EXPECT_EQ(k.responsive(), std::vector<std::string>{"col1/btnon"});
  EXPECT_TRUE(k.obj("col1/indistove").activeSelf());
  EXPECT_FALSE(k.lockFree());  // the finish leaves the lock to stove-on
  k.tapOn("col1/btnon");
  ASSERT_TRUE(k.waitFor([&] { return k.lockFree(); }, 1));
  EXPECT_TRUE(k.obj("stove/fire").activeSelf());
  EXPECT_EQ(k.responsive(), std::vector<std::string>{"col1/spoon"});
}

// Both stoves: the knob turns where it is, shows it is on while the flame burns, and the
// spot the player pressed to light it is the spot that puts it out.
TEST(EmpanadasStove, TheKnobTurnsInPlaceAndAnswersWhereItWasPressed) {
  struct Case { int stage; const char* on; const char* knob; const char* off; };
  for (const Case c : {Case{1, "col1/btnon", "col1/btnon", "col1/stoveoff"},
                       Case{4, "seq4/knobtap", "stove/btnon2", "stove/btnon2"}}) {
    SCOPED_TRACE(c.stage);
    Kitchen k;
    if (c.stage == 1) k.pourFilling(); else { k.reach(4); k.brushPan(); }
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    rt::Obj knob = k.obj(c.knob);
    const rt::Vec3 rest = knob.position();
    const rt::Vec2 spot = k.point(k.obj(c.on));
    k.tap(spot);
    k.stepFor(0.5);
    ASSERT_TRUE(k.obj("stove/fire").activeSelf());
    EXPECT_NEAR(knob.position().x, rest.x, 1e-4);
    EXPECT_NEAR(knob.position().y, rest.y, 1e-4);
    const auto lit = k.shownAt("stove_knob_on");
    ASSERT_TRUE(lit.has_value());
    EXPECT_NEAR(lit->x, rest.x, 1e-4);
    EXPECT_NEAR(lit->y, rest.y, 1e-4);
    if (c.stage == 1) {
      k.drag("col1/spoon", "stove/pan");
      ASSERT_TRUE(k.waitFor([&] { return k.armed(c.off); }));
    } else {
      ASSERT_TRUE(k.waitFor([&] { return k.armed(c.off); }, 4));
    }
    k.tap(spot);
    k.stepFor(0.3);  // the off knob of the filling reports once it has slid
    EXPECT_EQ(k.calls(c.stage == 1 ? "on_off" : "fryingdone"), 1u);
    EXPECT_FALSE(k.shownAt("stove_knob_on").has_value());
  }
}

TEST(EmpanadasDough, FlourSettlesSilentlyButterPieceArmsTheLiquid) {
  Kitchen k;
  k.reach(2);
  ASSERT_TRUE(k.waitFor([&] { return k.armed("col2/flour") && k.lockFree(); }));
  const size_t back = k.sounds("effect", "play", "back"), back2 = k.sounds("effect", "play", "back2");
  k.pour("col2/flour", "bowl", "col2/salt");
  EXPECT_EQ(k.sounds("effect", "play", "back"), back);
  EXPECT_EQ(k.sounds("effect", "play", "back2"), back2);
  k.pour("col2/salt", "bowl", "col2/butter/butter2");
  EXPECT_EQ(k.sounds("effect", "play", "back2"), back2 + 1);
  // Both the dish and the piece are armed; the liquid is not yet.
  EXPECT_TRUE(k.armed("col2/butter"));
  EXPECT_FALSE(k.armed("col2/water"));
  k.drag("col2/butter/butter2", "bowl");
  EXPECT_FALSE(k.lockFree());
  EXPECT_FALSE(k.obj("bowl/fill/base/l_butter").activeSelf());
  ASSERT_TRUE(k.waitFor([&] { return k.armed("col2/water"); }, 3));
  EXPECT_TRUE(k.lockFree());
  EXPECT_TRUE(k.obj("bowl/fill/base/l_butter").activeSelf());
  EXPECT_FALSE(k.obj("col2/butter/butter2").activeSelf());
  EXPECT_NEAR(k.obj("col2/indication1").position().x, -4.3f, 1e-4);
  EXPECT_NEAR(k.obj("col2/indication1").position().y, 2.1f, 1e-4);
  EXPECT_TRUE(k.obj("col2/indication1").activeSelf());
}

TEST(EmpanadasShaping, RingCutsTwiceThenNothingDragsUntilTheFillingArrives) {
  Kitchen k;
  k.reach(3);
  ASSERT_TRUE(k.waitFor([&] { return k.armed("col3/bailan") && k.lockFree(); }));
  k.pour("col3/bailan", "seq3/board", "col3/ring");
  k.pour("col3/ring", "seq3/board", "col3/ring");
  // The first drop destroyed its shape; the cut gave it a fresh one.
  EXPECT_TRUE(k.obj("seq3/temp/mask0").activeSelf());
  EXPECT_TRUE(k.obj("col3/indication1").activeSelf());
  k.drag("col3/ring", "seq3/board");
  EXPECT_EQ(k.calls("Shape"), 2u);
  ASSERT_TRUE(k.waitFor([&] { return k.armed("seq3/empanadas1"); }, 6));
  EXPECT_FALSE(k.lockFree());
  EXPECT_LT(k.obj("col3/ring").position().x, -11.9f);
  EXPECT_EQ(k.responsive(), std::vector<std::string>{"seq3/empanadas1"});
  k.tapOn("seq3/empanadas1");
  ASSERT_TRUE(k.waitFor([&] { return k.calls("RingDone") == 1; }, 2));
  const double ringDone = k.now();
  ASSERT_TRUE(k.waitFor([&] { return k.lockFree(); }, 3));
  EXPECT_NEAR(k.now() - ringDone, 2.27, 2.0 / 60);
  EXPECT_EQ(k.responsive(), std::vector<std::string>{"col3/masala1"});
}

TEST(EmpanadasFrying, StoveOffOnlyAfterThreeSecondsAndBoilingIsTheOnlyLoop) {
  Kitchen k;
  k.reach(4);
  ASSERT_TRUE(k.waitFor([&] { return k.armed("seq4/emp1") && k.lockFree(); }));
  k.pour("seq4/emp1", "stove/pan", "seq4/brushrig/brush");
  k.drag("seq4/brushrig/brush", "stove/pan");
  ASSERT_TRUE(k.waitFor([&] { return k.armed("seq4/knobtap"); }, 6));
  EXPECT_LT(k.obj("seq4/emp1").position().x, 5.0f);  // the plate leaves only now
  k.engine.trace().clearLines();
  k.tapOn("seq4/knobtap");
  ASSERT_TRUE(k.waitFor([&] { return k.obj("stove/fire").activeSelf(); }, 1));
  const double lit = k.now();
  EXPECT_TRUE(k.obj("seq4/panfill/emps").animator()->enabled);
  // A tap on the knob while frying does nothing.
  k.step(60);
  k.tapOn("stove/btnon2");
  EXPECT_EQ(k.calls("ended"), 0u);
  ASSERT_TRUE(k.waitFor([&] { return k.armed("stove/btnon2"); }, 3));
  EXPECT_NEAR(k.now() - lit, 3.0, 2.0 / 60);
  EXPECT_FALSE(k.obj("seq4/panfill/emps").animator()->enabled);
  EXPECT_TRUE(k.obj("seq4/indion").activeSelf());
  k.tapOn("stove/btnon2");
  EXPECT_EQ(k.calls("fryingdone"), 1u);
  std::vector<std::string> loops;
  for (const auto& e : k.events("sound"))
    if (e.value("ch", "") == "loop" && e.value("op", "") == "play") loops.push_back(e.value("clip", ""));
  EXPECT_EQ(loops, std::vector<std::string>{"boiling"});
  EXPECT_EQ(k.obj("SoundManager/loop").audio()->playing, false);
}

TEST(EmpanadasHints, DragHintsAndTapHintsLookApartAndTapHintsRestOnTheControl) {
  Kitchen k;
  k.watchHints = true;
  k.reach(4);
  k.playFrying();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(k.hintFaults, std::vector<std::string>{});
}

TEST(EmpanadasPlaythrough, CookEatAndUnlockTheNextRecipe) {
  Kitchen k;
  k.reach(4);
  k.playFrying();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  std::vector<std::string> reports;
  for (const auto& e : k.events("call")) {
    const std::string m = e.value("method", "");
    if (m == "seq1completed" || m == "seq2completed" || m == "seq3completed" || m == "fryingdone")
      reports.push_back(m);
  }
  EXPECT_EQ(reports, (std::vector<std::string>{"seq1completed", "seq2completed", "seq3completed", "fryingdone"}));
  ASSERT_TRUE(k.waitFor([&] { return k.obj("seq5/dish").activeInHierarchy() && !k.obj("img").activeSelf(); }, 4));
  k.step(15);
  const size_t bites = k.sounds("effect", "play", "bite");
  k.eat(-1.6f);
  EXPECT_EQ(k.sounds("effect", "play", "bite"), bites + 5);
  EXPECT_EQ(k.sounds("effect", "play", "lvlwin"), 1u);
  // The win's moment on the dish: it hops and the cheer pops up over it with sparkles.
  rt::Obj cheer = k.obj("seq5/cheer");
  EXPECT_TRUE(cheer.activeSelf());
  EXPECT_TRUE(cheer.animator()->enabled);
  EXPECT_TRUE(cheer.particles()->playing);
  EXPECT_GT(k.obj("seq5/dish").localScale().x, 1.01f);
  k.stepFor(0.5);
  EXPECT_NEAR(k.obj("seq5/dish").localScale().x, 1.0f, 1e-4);
  EXPECT_TRUE(k.obj("SettingsCanvas/next_btn").activeSelf());
  EXPECT_FALSE(k.obj("seq5/taptext").activeSelf());
  EXPECT_EQ(k.engine.settings().getInt("honey"), 1);
}

TEST(EmpanadasFinale, ARimPressCountsOneBite) {
  Kitchen k;
  k.serveDish();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const size_t bites = k.sounds("effect", "play", "bite");
  // The rim lies below the bite rectangle and the dish above it has no shape of the rim's:
  // each press counts once, by one path or the other.
  for (float y : {-1.6f, -2.35f, -2.45f}) {
    k.tap(k.at(0.5f, y));
    k.step(3);
  }
  EXPECT_EQ(k.sounds("effect", "play", "bite"), bites + 3);
}

TEST(EmpanadasFinale, ARimPressAfterTheMealCountsNothing) {
  Kitchen k;
  k.serveDish();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  k.eat(-1.6f);
  ASSERT_EQ(k.sounds("effect", "play", "lvlwin"), 1u);
  const size_t bites = k.sounds("effect", "play", "bite");
  k.tap(k.at(0.5f, -2.4f));
  k.step(5);
  EXPECT_EQ(k.sounds("effect", "play", "bite"), bites);
  EXPECT_EQ(k.sounds("effect", "play", "lvlwin"), 1u);
}

// Wherever the player takes hold of the butter dish, the piece comes away and goes in; the
// dish stays home.
TEST(EmpanadasDough, TakingTheButterDishAnywhereDropsOnlyThePiece) {
  for (const float dy : {0.25f, -0.2f, -0.38f}) {  // the piece, the lower block, the plate
    SCOPED_TRACE(dy);
    Kitchen k;
    k.reach(2);
    ASSERT_TRUE(k.waitFor([&] { return k.armed("col2/flour") && k.lockFree(); }));
    k.pour("col2/flour", "bowl", "col2/salt");
    k.pour("col2/salt", "bowl", "col2/butter/butter2");
    rt::Obj dish = k.obj("col2/butter");
    const rt::Vec3 home = dish.position();
    k.dragPoints(k.at(home.x, home.y + dy), k.point(k.obj("bowl")));
    EXPECT_EQ(k.calls("AddButter"), 1u);
    ASSERT_TRUE(k.waitFor([&] { return k.armed("col2/water"); }, 3));
    EXPECT_NEAR(dish.position().x, home.x, 1e-3);
    EXPECT_NEAR(dish.position().y, home.y, 1e-3);
  }
}
