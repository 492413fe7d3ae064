// The egg roll recipe through the engine with the real scene: the eggs cracked one by one, the
// pours and their two branches, the second stir, the ladle's three scoops, the flip and a whole
// playthrough to the meal, each played with the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "interaction/knifedrag.h"
#include "platform/scene/parts/audio_source.h"
#include "recipes/recipe_scene.h"

using recipetest::RecipeScene;

namespace {

constexpr int kEggRoll = 4;
constexpr double kFrame = 2.0 / 60 + 0.002;  // a frame either way, and the trace's 3 decimals
const char* kLadle = "col2/mixbowl/spoon22";
const char* kPanMix = "col2/panStove/mix1";
const char* kBowlMix = "col2/mixbowl/mix2";

std::string egg(int n) { return "col1/plategg/egg" + std::to_string(n); }

struct EggKitchen : RecipeScene {
  EggKitchen() : RecipeScene(kEggRoll) {}

  float scale(const std::string& path) { return obj(path).localScale().x; }
  // Game time of the n-th play (from 0) of `clip` on channel `ch`; -1 when there was none.
  double soundTime(const std::string& ch, const std::string& op, const std::string& clip, size_t n = 0) {
    for (const auto& e : events("sound"))
      if (e.value("ch", "") == ch && e.value("op", "") == op && e.value("clip", "") == clip && n-- == 0)
        return e.value("t", -1.0);
    return -1;
  }

  void crackEgg(int n) {
    ASSERT_TRUE(waitFor([&] { return armed(egg(n)) && lockFree() && obj("col1/indication1").activeSelf(); }, 5))
        << "egg " << n;
    tapOn(egg(n));
  }
  void crackEggs() {
    for (int n = 0; n < 4 && !HasFatalFailure(); ++n) crackEgg(n);
  }
  // The eggs, the whisk and the first group; ends with the salt armed.
  void playFirstGroup() {
    crackEggs();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitFor([&] { return armed("col1/spoon") && lockFree(); }, 6));
    drag("col1/spoon", "bowl");
    ASSERT_TRUE(waitFor([&] { return armed("col1/capsicum") && lockFree(); }, 10));
    pour("col1/capsicum", "bowl", "col1/chili");
    pour("col1/chili", "bowl", "col1/onion");
    pour("col1/onion", "bowl", "col1/garlic");
    pour("col1/garlic", "bowl", "col1/salt");
  }
  // On to the second spoon, armed.
  void playToSecondSpoon() {
    playFirstGroup();
    if (HasFatalFailure()) return;
    pour("col1/salt", "bowl", "col1/pepper");
    pour("col1/pepper", "bowl", "col1/herb");
    pour("col1/herb", "bowl", "col1/flakes");
    pour("col1/flakes", "bowl", "col1/spoon2");
  }
  void playStage1() {
    playToSecondSpoon();
    if (HasFatalFailure()) return;
    drag("col1/spoon2", "bowl");
  }
  // Stage 1, then the stove, the pan and the oil; ends with the ladle armed.
  void playToLadle() {
    playStage1();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitFor([&] { return armed("col2/btnOn"); }, 12));
    tapOn("col2/btnOn");
    ASSERT_TRUE(waitFor([&] { return armed("col2/pan") && lockFree(); }, 2));
    drag("col2/pan", "stove/body");
    ASSERT_TRUE(waitFor([&] { return armed("col2/oil") && lockFree(); }, 4));
    drag("col2/oil", "col2/panStove");
    ASSERT_TRUE(waitFor([&] { return armed(kLadle) && lockFree(); }, 6));
  }
  void scoop() {
    ASSERT_TRUE(waitFor([&] { return armed(kLadle) && lockFree(); }, 5));
    const size_t before = calls("AddMixture");
    drag(kLadle, "col2/panStove");
    ASSERT_EQ(calls("AddMixture"), before + 1);
  }
  static bool HasFatalFailure() { return testing::Test::HasFatalFailure(); }
};

}  // namespace

TEST(EggRollEggs, EachEggCracksInTurnAndTheFourthSendsThePlateAway) {
  EggKitchen k;
  ASSERT_TRUE(k.waitFor([&] { return k.armed(egg(0)) && k.lockFree() && k.obj("col1/indication1").activeSelf(); }, 3));
  EXPECT_EQ(k.responsive(), std::vector<std::string>{egg(0)});
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    k.crackEgg(n);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_FALSE(k.obj("col1/indication1").activeSelf());  // the tap hid the hint
    EXPECT_FALSE(k.lockFree());
    ASSERT_TRUE(k.waitFor([&] { return k.calls("animend") == static_cast<size_t>(n + 1); }, 3));
    const double ended = k.now();
    // The shell's knock comes 0.4 s after the crack ends, while the yolk (0.5 s) still falls.
    ASSERT_TRUE(k.waitFor([&] { return k.calls("eggs") == static_cast<size_t>(n + 1); }, 1));
    EXPECT_NEAR(k.now() - ended, 0.4, kFrame);
    EXPECT_NEAR(k.soundTime("effect", "play", "back2", n) - ended, 0.4, kFrame);
    EXPECT_TRUE(k.obj(egg(n) + "/yolk").activeInHierarchy());
    EXPECT_FALSE(k.obj("bowl/fill/layer/eggpos" + std::to_string(n)).activeSelf());
    ASSERT_TRUE(k.waitFor([&] { return k.obj("bowl/fill/layer/eggpos" + std::to_string(n)).activeSelf(); }, 1));
    EXPECT_FALSE(k.obj(egg(n)).activeSelf());
  }
  // No fifth egg: nothing is armed while the plate leaves and the whisk comes.
  EXPECT_TRUE(k.responsive().empty());
  EXPECT_FALSE(k.lockFree());
  const double last = k.now();
  ASSERT_TRUE(k.waitFor([&] { return k.obj("col1/plategg").position().x <= -12 + 1e-3f; }, 2));
  EXPECT_NEAR(k.now() - last, 1.5, kFrame);
  ASSERT_TRUE(k.waitFor([&] { return k.armed("col1/spoon") && k.lockFree(); }, 2));
  EXPECT_NEAR(k.now() - last, 3.0, kFrame);
  EXPECT_EQ(k.responsive(), std::vector<std::string>{"col1/spoon"});
  EXPECT_EQ(k.calls("EggStart"), 4u);
}

// The eggs answer a tap anywhere on the ones still waiting, and the shared hint shows a tap
// while an egg is armed and a drag once the whisk is.
TEST(EggRollEggs, ATapOnAnyWaitingEggCracksTheNextAndTheHintChangesItsLook) {
  EggKitchen k;
  ASSERT_TRUE(k.waitFor([&] { return k.armed(egg(0)) && k.obj("col1/indication1").activeSelf(); }, 3));
  EXPECT_TRUE(k.obj("col1/indication1/tap").activeSelf());
  EXPECT_FALSE(k.obj("col1/indication1/drag").activeSelf());
  k.tap(k.point(k.obj(egg(3))));  // the far egg: egg 0 answers
  EXPECT_EQ(k.calls("EggStart"), 1u);
  ASSERT_TRUE(k.waitFor([&] { return k.armed(egg(1)) && k.lockFree(); }, 3));
  for (int n = 1; n < 4; ++n) k.crackEgg(n);
  ASSERT_TRUE(k.waitFor([&] { return k.armed("col1/spoon") && k.lockFree(); }, 6));
  EXPECT_FALSE(k.obj("col1/indication1/tap").activeSelf());
  EXPECT_TRUE(k.obj("col1/indication1/drag").activeSelf());
}

// The tap hint's fingertip rests on the egg that cracks next, on no other egg; a tap on the
// hint's egg cracks that one, and a tap on the far egg cracks the hint's egg too.
TEST(EggRollEggs, TheTapHintRestsOnTheEggThatCracksNext) {
  EggKitchen k;
  auto onEgg = [&](rt::Vec3 tip, int n) {
    const rt::Obj e = k.obj(egg(n));
    const rt::Vec3 c = e.position();
    const rt::Vec2 half{e.sprite()->size.x / 2, e.sprite()->size.y / 2};
    return e.activeInHierarchy() && std::abs(tip.x - c.x) < half.x && std::abs(tip.y - c.y) < half.y;
  };
  for (int n = 0; n < 4; ++n) {
    ASSERT_TRUE(k.waitFor([&] { return k.armed(egg(n)) && k.lockFree() && k.obj("col1/indication1").activeSelf(); },
                          5)) << "egg " << n;
    const rt::Vec3 tip = k.obj("col1/indication1/tap/tip").position();
    for (int m = n; m < 4; ++m) EXPECT_EQ(onEgg(tip, m), m == n) << "egg " << n << ", hint over egg " << m;
    k.tap(k.point(k.obj(egg(n % 2 ? 3 : n))));  // the hint's egg, or the far one
    ASSERT_TRUE(k.waitFor([&] { return !k.obj(egg(n)).activeSelf(); }, 3)) << "egg " << n << " did not crack";
    for (int m = n + 1; m < 4; ++m) EXPECT_TRUE(k.obj(egg(m)).activeSelf()) << "egg " << m << " went instead";
  }
}

TEST(EggRollMixture, GarlicSwapsTheGroupsAndOnlyTheSaltIsArmed) {
  EggKitchen k;
  k.crackEggs();
  ASSERT_TRUE(k.waitFor([&] { return k.armed("col1/spoon") && k.lockFree(); }, 6));
  k.drag("col1/spoon", "bowl");
  ASSERT_TRUE(k.waitFor([&] { return k.armed("col1/capsicum") && k.lockFree(); }, 10));
  k.pour("col1/capsicum", "bowl", "col1/chili");
  // The pour's loop runs from 1 s after the drop to the return at 3.2 s.
  const double drop = k.callTime("AddCap");
  EXPECT_NEAR(k.soundTime("loop", "play", "powder") - drop, 1.0, kFrame);
  EXPECT_NEAR(k.soundTime("loop", "stop", "powder") - drop, 3.2, kFrame);
  k.pour("col1/chili", "bowl", "col1/onion");
  k.pour("col1/onion", "bowl", "col1/garlic");
  k.drag("col1/garlic", "bowl");
  ASSERT_TRUE(k.waitFor([&] { return k.armed("col1/salt") && k.lockFree(); }, 10));
  EXPECT_EQ(k.responsive(), std::vector<std::string>{"col1/salt"});
  EXPECT_TRUE(k.obj("col1/indiR").activeSelf());
  for (const char* gone : {"col1/capsicum", "col1/chili", "col1/onion", "col1/garlic"})
    EXPECT_GE(std::abs(k.obj(gone).position().x), 11.9f) << gone;
}

TEST(EggRollMixture, FlakesFinishTheGroupAndTheSecondStirReportsSixSecondsAfterItsDrop) {
  EggKitchen k;
  k.playToSecondSpoon();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(k.responsive(), std::vector<std::string>{"col1/spoon2"});
  for (const char* gone : {"col1/salt", "col1/pepper", "col1/herb", "col1/flakes"})
    EXPECT_GE(std::abs(k.obj(gone).position().x), 11.9f) << gone;
  // onEnd ran as the spoon set off: the bowl's ripple stopped and every layer is in "Default".
  EXPECT_FALSE(k.obj("bowl/fill/mixlayer/ripple").animator()->enabled);
  const rt::Vec3 hint = k.obj("col1/indication1").position();
  EXPECT_NEAR(hint.x, -3.8f, 1e-4);
  EXPECT_NEAR(hint.y, 0.5f, 1e-4);
  k.drag("col1/spoon2", "bowl");
  const double drop = k.callTime("mix2");
  ASSERT_TRUE(k.waitFor([&] { return k.calls("seq1Completed") == 1; }, 8));
  EXPECT_NEAR(k.now() - drop, 6.0, kFrame);
  // The second spoon stirs with the mix loop from its arrival to the end of its 3 s stir.
  EXPECT_NEAR(k.soundTime("loop", "play", "mix", 1) - drop, 1.0, kFrame);
  EXPECT_NEAR(k.soundTime("loop", "stop", "mix", 1) - drop, 4.0, kFrame);
  EXPECT_LT(k.obj("col1/spoon2").position().x, -11.9f);
  EXPECT_TRUE(k.obj("bowl/fill/layer2").activeSelf());
  EXPECT_FALSE(k.obj("bowl/fill/mixlayer2").activeSelf());
  EXPECT_TRUE(k.lockFree());
}

TEST(EggRollPan, ThreeScoopsMoveTheMixtureFromBowlToPanAndOnlyThePanIsArmed) {
  EggKitchen k;
  k.playToLadle();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(k.responsive(), std::vector<std::string>{kLadle});
  const float pan[] = {0.33f, 0.66f, 0.98f}, bowl[] = {0.66f, 0.33f, 0.0f};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const size_t falls = k.sounds("effect", "play", "fall");
    k.scoop();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(k.obj(kLadle).get<knifedrag>()->x, i + 1);
    EXPECT_FALSE(k.obj(kLadle).get<knifedrag>()->drag);
    k.stepFor(1.6);
    EXPECT_NEAR(k.scale(kPanMix), pan[i], 1e-4);
    EXPECT_NEAR(k.scale(kBowlMix), bowl[i], 1e-4);
    EXPECT_EQ(k.sounds("effect", "play", "fall"), falls + (i < 2 ? 1 : 0));
  }
  // The third: the pan boils, the bottle and the bowl leave, and only the pan answers.
  EXPECT_EQ(k.sounds("loop", "play", "boiling"), 1u);
  ASSERT_TRUE(k.waitFor([&] { return k.armed(kPanMix) && k.lockFree(); }, 4));
  EXPECT_EQ(k.responsive(), std::vector<std::string>{kPanMix});
  EXPECT_FALSE(k.armed(kLadle));
  EXPECT_GE(k.obj("col2/mixbowl").position().x, 13.9f);
  EXPECT_LE(k.obj("col2/oil").position().x, -13.9f);
  EXPECT_FALSE(k.obj("col2/panStove/oilpan").activeSelf());
  EXPECT_TRUE(k.obj("col2/indication/tap").activeSelf());
}

// Pressing takes a step off the bowl; letting go off the pan puts it back by x and the stage
// does nothing.
TEST(EggRollPan, ALadleLetGoOffThePanPutsTheBowlBack) {
  EggKitchen k;
  k.playToLadle();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  k.scoop();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  ASSERT_TRUE(k.waitFor([&] { return k.armed(kLadle) && k.lockFree(); }, 5));
  const rt::Vec2 from = k.point(k.obj(kLadle));
  k.dragPoints(from, from + rt::Vec2{0, 150});  // up, away from the pan
  k.stepFor(0.5);
  EXPECT_EQ(k.calls("AddMixture"), 1u);
  EXPECT_EQ(k.obj(kLadle).get<knifedrag>()->x, 1);
  EXPECT_NEAR(k.scale(kBowlMix), 0.66f, 1e-4);
  EXPECT_NEAR(k.scale(kPanMix), 0.33f, 1e-4);
  EXPECT_TRUE(k.armed(kLadle));
  const rt::Vec3 home = k.obj(kLadle).get<knifedrag>()->pos2, at = k.obj(kLadle).localPosition();
  EXPECT_NEAR(at.x, home.x, 1e-4);
  EXPECT_NEAR(at.y, home.y, 1e-4);
}

// Every drop of every pour ends in the mixture or the pan; none runs down the bowl's front.
TEST(EggRollLooks, EveryPourLandsInTheBowlOrThePan) {
  EggKitchen k;
  std::set<std::string> faults;
  const float contents = k.obj("bowl/fill").worldMatrix().ty - 0.3f;
  k.onWait = [&] {
    if (k.obj("col1").activeSelf()) k.collectPourFaults("col1", "bowl", faults, contents);
    if (k.obj("col2/panStove").activeInHierarchy()) k.collectPourFaults("col2", "col2/panStove", faults);
  };
  k.playToLadle();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(faults, std::set<std::string>{});
}

// A poured plate comes home white and a shaker its own size: the pour's throb ends at rest.
TEST(EggRollLooks, PouredItemsComeHomeAsTheyLeft) {
  EggKitchen k;
  k.playToSecondSpoon();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  std::vector<std::string> items;
  for (const char* n : {"capsicum", "chili", "onion", "garlic", "salt", "pepper", "herb", "flakes"})
    items.push_back(std::string("col1/") + n);
  EXPECT_EQ(k.offRest(items), std::vector<std::string>{});
}

TEST(EggRollPan, TheFlippedEggIsReadyHalfASecondLaterAsTheStoveGoesQuiet) {
  EggKitchen k;
  k.playToLadle();
  for (int i = 0; i < 3 && !testing::Test::HasFatalFailure(); ++i) k.scoop();
  ASSERT_TRUE(k.waitFor([&] { return k.armed(kPanMix) && k.lockFree(); }, 8));
  k.tapOn(kPanMix);
  const double flip = k.now();
  EXPECT_FALSE(k.obj(kPanMix).activeSelf());
  EXPECT_TRUE(k.obj("col2/flipon").activeSelf());
  EXPECT_FALSE(k.armed("col2/flipon"));
  ASSERT_TRUE(k.waitFor([&] { return k.armed("col2/flipon"); }, 1));
  EXPECT_NEAR(k.now() - flip, 0.5, kFrame);
  EXPECT_FALSE(k.obj("stove/fire").activeSelf());
  EXPECT_FALSE(k.obj(shelltest::kLoop).audio()->playing);
  EXPECT_FALSE(k.obj(shelltest::kLoop2).audio()->playing);
  k.step();
  EXPECT_TRUE(k.obj("col2/indication/drag").activeSelf());
  k.drag("col2/flipon", "col2/plate");
  const double roll = k.callTime("AddRoll");
  ASSERT_TRUE(k.waitFor([&] { return k.calls("seq2Completed") == 1; }, 2));
  EXPECT_NEAR(k.now() - roll, 0.5, kFrame);
  EXPECT_FALSE(k.lockFree());
  EXPECT_TRUE(k.obj("col2/plate/fliplate").activeSelf());
}

// The whole recipe by hand, every hint checked on the way, then the meal: no key is written.
TEST(EggRollPlaythrough, CookEatAndUnlockNothing) {
  EggKitchen k;
  k.watchHints = true;
  k.watchFingertips = true;
  k.playToLadle();
  for (int i = 0; i < 3 && !testing::Test::HasFatalFailure(); ++i) k.scoop();
  ASSERT_TRUE(k.waitFor([&] { return k.armed(kPanMix) && k.lockFree(); }, 8));
  k.tapOn(kPanMix);
  ASSERT_TRUE(k.waitFor([&] { return k.armed("col2/flipon"); }, 1));
  k.step();
  k.drag("col2/flipon", "col2/plate");
  EXPECT_EQ(k.hintFaults, std::vector<std::string>{});
  ASSERT_TRUE(k.waitFor([&] { return k.calls("tapEat") == 1; }, 4));
  EXPECT_TRUE(k.obj("taptext").activeSelf());
  EXPECT_NEAR(k.obj("taptoeat").position().x, 0.0f, 1e-4);
  k.step(15);
  k.eat(-1.45f);
  EXPECT_EQ(k.sounds("effect", "play", "bite"), 5u);
  EXPECT_EQ(k.sounds("effect", "play", "lvlwin"), 1u);
  EXPECT_TRUE(k.obj("SettingsCanvas/next_btn").activeSelf());
  EXPECT_FALSE(k.obj("taptext").activeSelf());
  EXPECT_EQ(k.count(0, "setting", "key", "honey"), 0);
  EXPECT_EQ(k.count(0, "setting", "key", "sprout"), 0);
}
