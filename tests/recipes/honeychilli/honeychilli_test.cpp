// The honey chilli recipe through the engine with the real scene: the knife's strokes, the
// frying and serving, the sauce's two groups, the stove, the stir and the last two pours, each
// played with the pointer, and a whole playthrough to the meal.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "interaction/knifedrag.h"
#include "platform/scene/parts/audio_source.h"
#include "platform/sdl/offscreen.h"
#include "recipes/recipe_scene.h"

using recipetest::RecipeScene;

namespace {

constexpr int kHoneyChilli = 3;
// Comes to about 0.035 s, so an event expected at 1.5 s passes anywhere from 1.465 to 1.535 s.
constexpr double kFrame = 2.0 / 60 + 0.002;  // a frame either way, and the trace's 3 decimals
const rt::Vec3 kKnifeHome{-3.2f, -0.6f, 0};
// Listed in the order the strokes cut them. Index k here, in kPieceTo and in the stroke loop means
// the same piece, so the two arrays must keep the same order.
const char* kPieces[] = {"seq1/board/tip", "seq1/board/mid2", "seq1/board/mid1"};
// World x where each piece comes to rest after its stroke. The first piece cut goes farthest to
// the right, which leaves room for the next two.
const float kPieceTo[] = {1.6f, 0.8f, 0.0f};

// A player for this recipe, built as a chain: each play method first runs the ones before it and
// stops at a named control or report. They start from a newly opened scene, so call only one chain
// per Wok, or continue from the point where the last one stopped. An ASSERT leaves only the
// function it stands in, hence the HasFatalFailure check after each nested call here and after
// each call in the tests.
struct Wok : RecipeScene {
  Wok() : RecipeScene(kHoneyChilli) {}

  // Compares x and y to within 0.001 and ignores z, so a change of depth alone does not count as
  // movement.
  bool near(rt::Vec3 a, rt::Vec3 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; }
  // Both halves matter: the first test waits on the armed knife alone, while a stroke also needs
  // the lock that the previous stroke holds.
  bool knifeReady() { return armed("col1/knife") && lockFree(); }

  // One stroke; returns when the knife is armed again (or, after the third, when it has left).
  void stroke() {
    // The wait for the previous stroke sits here, at the start. The method itself returns as soon
    // as its own drop has counted, with that stroke still playing, so a test that looks at the
    // result has to step on first.
    ASSERT_TRUE(waitFor([&] { return knifeReady(); }, 5));
    // Compared with a count taken just before, so the same check serves the first, second and
    // third stroke.
    const size_t before = calls("OnCutting");
    drag("col1/knife", "seq1/board/food");
    ASSERT_EQ(calls("OnCutting"), before + 1);
  }
  void playCutting() {
    for (int i = 0; i < 3; ++i) {
      stroke();
      if (HasFatalFailure()) return;
    }
  }
  // Cutting, oil and the coated pieces; ends with the stove-on control armed.
  void playToStove() {
    playCutting();
    if (HasFatalFailure()) return;
    // The longest wait of the stage: the oil is armed 8 s after the third stroke, once the overlay
    // has come and gone and the stove has replaced the board.
    ASSERT_TRUE(waitFor([&] { return armed("col1/oil") && lockFree(); }, 10));
    pour("col1/oil", "seq1/stove/pan", "col1/eggplate");
    drag("col1/eggplate", "seq1/stove/pan");
    ASSERT_TRUE(waitFor([&] { return armed("seq1/stove/btnon") && lockFree(); }, 6));
  }
  // On to the serving plate's arrival, fried1 armed.
  void playToServing() {
    playToStove();
    if (HasFatalFailure()) return;
    tapOn("seq1/stove/btnon");
    // The control that puts the flame out is the stove object itself, and it is armed 3 s after
    // lighting. Btnon only lights it.
    ASSERT_TRUE(waitFor([&] { return armed("seq1/stove"); }, 5));
    tapOn("seq1/stove");
    ASSERT_TRUE(waitFor([&] { return armed("col1/colide/fried1"); }, 3));
  }
  void playStage1() {
    playToServing();
    if (HasFatalFailure()) return;
    pour("col1/colide/fried1", "col1/friedeggPlate", "col1/colide/fried2");
    drag("col1/colide/fried2", "col1/friedeggPlate");
    // The count runs from the opening of the scene, so this holds only for a first playing of the
    // stage.
    ASSERT_TRUE(waitFor([&] { return calls("seq1completed") == 1; }, 2));
  }
  // The sauce: pours `n` of the nine ingredients.
  void playPours(size_t n) {
    // The order is the recipe's own. Ginger, at index 3, ends the first group, and the onion
    // arrives with the second. n may be at most 9, the length of this list.
    const char* order[] = {"oil", "chilli", "garlic", "ginger", "onion", "sauce", "honey", "lemon", "soya"};
    ASSERT_TRUE(waitFor([&] { return armed("col2/oil") && lockFree(); }, 5));
    for (size_t i = 0; i < n; ++i) {
      const std::string item = std::string("col2/") + order[i];
      // Every item but the soya has a successor to wait for. With n = 4 the loop pours oil to
      // ginger and ends waiting on the onion; with n = 8 it ends waiting on the soya.
      if (i + 1 < std::size(order) && i + 1 < n + 1) {
        pour(item, "stove2/pan", std::string("col2/") + order[i + 1]);
      } else {
        // Reached only by the soya at i = 8. Nothing follows it in the list, so the caller has to
        // wait for what comes next.
        drag(item, "stove2/pan");
      }
      if (HasFatalFailure()) return;
    }
  }
  // Through the stir to the stove-off control.
  void playToStoveOff() {
    playPours(9);
    if (HasFatalFailure()) return;
    // The knob is armed 7.7 s after the soya's drop, just inside this limit. The lock is left out
    // of the condition because it stays held until the knob is tapped.
    ASSERT_TRUE(waitFor([&] { return armed("col2/btnon"); }, 8));
    tapOn("col2/btnon");
    ASSERT_TRUE(waitFor([&] { return armed("col2/spoon") && lockFree(); }, 2));
    drag("col2/spoon", "stove2/pan");
    // The stir takes 5.5 s from the drop to this control. The lock is still held at that point, so
    // waiting for it here would time out.
    ASSERT_TRUE(waitFor([&] { return armed("col2/btn2"); }, 7));
  }
  // Stage 2 from stove-off to its report: the plate, then the spring onions.
  void playToReport() {
    playToStoveOff();
    if (HasFatalFailure()) return;
    tapOn("col2/btn2");
    // Here the lock does have to be free as well, since the plate is dragged next.
    ASSERT_TRUE(waitFor([&] { return armed("col2/plate") && lockFree(); }, 2));
    pour("col2/plate", "stove2/pan", "col2/springOnions");
    drag("col2/springOnions", "stove2/pan");
    ASSERT_TRUE(waitFor([&] { return calls("seq2completed") == 1; }, 5));
  }
  // Wok is not a gtest fixture, so this forwards to the static check and lets the helpers use the
  // short name.
  static bool HasFatalFailure() { return testing::Test::HasFatalFailure(); }
};

}  // namespace

TEST(HoneyChilliCutting, TheKnifeSlidesInAndAReleaseOffTheFoodCountsNoStroke) {
  Wok w;
  ASSERT_TRUE(w.waitFor([&] { return w.armed("col1/knife"); }, 2));
  // The scene clock starts at the opening, so this is the whole length of the knife's entrance.
  EXPECT_NEAR(w.now(), 1.5, kFrame);
  EXPECT_TRUE(w.near(w.obj("col1/knife").position(), kKnifeHome));
  EXPECT_EQ(w.responsive(), std::vector<std::string>{"col1/knife"});
  EXPECT_TRUE(w.obj("col1/indication1").activeSelf());
  // Dragged beside the board and let go: home at once, hint and shape back on arrival.
  w.dragPoints(w.point(w.obj("col1/knife")), w.at(-4.5f, 1.5f));
  // A few steps suffice because the return is immediate. A knife that slid home slowly would fail
  // the next checks.
  w.step(3);
  EXPECT_EQ(w.calls("OnCutting"), 0u);
  EXPECT_TRUE(w.near(w.obj("col1/knife").localPosition(), kKnifeHome));
  EXPECT_TRUE(w.armed("col1/knife"));
  EXPECT_TRUE(w.obj("col1/indication1").activeSelf());
  // A proper stroke afterwards shows that the miss left the knife usable, and a total of 1 shows
  // that the miss was not counted late.
  w.drag("col1/knife", "seq1/board/food");
  EXPECT_EQ(w.calls("OnCutting"), 1u);
}

TEST(HoneyChilliCutting, AfterAStrokeTheSameFingerMovingOnMovesNothing) {
  Wok w;
  ASSERT_TRUE(w.waitFor([&] { return w.knifeReady(); }, 2));
  const rt::Vec2 from = w.point(w.obj("col1/knife")), food = w.point(w.obj("seq1/board/food"));
  w.press(from);
  // Moves the finger in thirtieths of the way, so i = 15 is halfway, and stops at the first step
  // that counts a stroke. The stroke therefore starts with the finger still down and no release
  // sent.
  for (int i = 1; i <= 30 && w.calls("OnCutting") == 0; ++i) w.hold(from + (food - from) * (i / 30.0f));
  ASSERT_EQ(w.calls("OnCutting"), 1u);
  EXPECT_FALSE(w.lockFree());
  // The knife must have let go of the finger by itself. If this flag stayed set, the moves below
  // would pull the knife along.
  EXPECT_FALSE(w.obj("col1/knife").get<knifedrag>()->drag);
  // Pressing during the stroke does nothing either; the finger stays down throughout.
  ASSERT_TRUE(w.waitFor([&] { w.hold(food); return w.lockFree(); }, 3));
  EXPECT_TRUE(w.near(w.obj("col1/knife").position(), kKnifeHome));
  // Sweeps from x = 1.0 to 2.9 with the lock free and the knife armed again. Only a new press may
  // pick it up, so it has to stay home.
  for (int i = 0; i < 20; ++i) w.hold(w.at(1.0f + 0.1f * static_cast<float>(i), 1.0f));
  EXPECT_TRUE(w.near(w.obj("col1/knife").position(), kKnifeHome));
  w.release(w.at(3, 1));
  w.step(3);
  EXPECT_TRUE(w.near(w.obj("col1/knife").position(), kKnifeHome));
  EXPECT_TRUE(w.armed("col1/knife"));
}

TEST(HoneyChilliCutting, EachStrokeMovesOnlyItsPieceAndTheThirdHandsOverToTheOil) {
  Wok w;
  float start[3];
  // Read before the first stroke, since pieces not yet cut are compared with these values later.
  for (int k = 0; k < 3; ++k) start[k] = w.obj(kPieces[k]).position().x;
  const float rest = w.obj("seq1/board/end").position().x;
  for (int k = 0; k < 3; ++k) {
    w.stroke();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    // Stroke returns at the drop, so the slide has to be waited out before positions are compared.
    // After the second stroke, k = 1, the tip stands at 1.6 and mid2 at 0.8, while mid1 is still
    // at its start.
    w.stepFor(2.0);  // the piece has slid by 1.5 s + 0.5 s
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(w.obj(kPieces[j]).position().x, j <= k ? kPieceTo[j] : start[j], 1e-4) << k << " " << j;
    // Compared exactly, without a tolerance: the end piece is not animated at all, so even a tiny
    // drift is an error.
    EXPECT_EQ(w.obj("seq1/board/end").position().x, rest);
  }
  // Third stroke: no new shape; the knife leaves and never comes back.
  const double third = w.callTime("OnCutting", 2);
  w.stepFor(0.6);
  EXPECT_EQ(w.obj("col1/knife").shape(), nullptr);
  EXPECT_FALSE(w.lockFree());
  // About 2.6 s have passed since the third stroke, so the 3 s limit reaches to about 5.6 s and
  // covers the overlay's 4.5 s.
  ASSERT_TRUE(w.waitFor([&] { return w.obj("img").activeSelf(); }, 3));
  EXPECT_NEAR(w.now() - third, 4.5, kFrame);
  EXPECT_LT(w.obj("col1/knife").position().x, -11.9f);
  // The board is switched off 1 s after the overlay appears and 1 s before it goes, so the player
  // never sees the swap.
  ASSERT_TRUE(w.waitFor([&] { return !w.obj("seq1/board").activeSelf(); }, 2));
  EXPECT_NEAR(w.now() - third, 5.5, kFrame);
  ASSERT_TRUE(w.waitFor([&] { return !w.obj("img").activeSelf(); }, 2));
  EXPECT_NEAR(w.now() - third, 6.5, kFrame);
  EXPECT_TRUE(w.obj("seq1/stove").activeSelf());
  // The oil slides in; a drag on it before it is armed pours nothing.
  w.stepFor(0.7);
  // About 7.2 s after the stroke, with arming due at 8.0 s: the oil is visible and the lock may be
  // free, yet the drag must not count.
  w.drag("col1/oil", "seq1/stove/pan");
  EXPECT_EQ(w.calls("AddOil"), 0u);
  EXPECT_FALSE(w.armed("col1/oil"));
  ASSERT_TRUE(w.waitFor([&] { return w.armed("col1/oil"); }, 2));
  EXPECT_NEAR(w.now() - third, 8.0, kFrame);
  EXPECT_EQ(w.responsive(), std::vector<std::string>{"col1/oil"});
  EXPECT_LT(w.obj("col1/knife").position().x, -11.9f);
  EXPECT_EQ(w.calls("OnCutting"), 3u);
}

TEST(HoneyChilliFrying, OilThenTheCoatedPiecesThenOnlyTheStoveResponds) {
  Wok w;
  w.playCutting();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  ASSERT_TRUE(w.waitFor([&] { return w.armed("col1/oil") && w.lockFree(); }, 10));
  w.drag("col1/oil", "seq1/stove/pan");
  ASSERT_TRUE(w.waitFor([&] { return w.sounds("loop", "play", "pouring") == 1; }, 2));
  // The pouring sound starts a second after the drop, not with it, so it goes with the tilt of the
  // bottle rather than the release.
  EXPECT_NEAR(w.now() - w.callTime("AddOil"), 1.0, kFrame);
  ASSERT_TRUE(w.waitFor([&] { return w.armed("col1/eggplate") && w.lockFree(); }, 5));
  EXPECT_EQ(w.responsive(), std::vector<std::string>{"col1/eggplate"});
  EXPECT_NEAR(w.obj("seq1/stove/pan/fill/oil_bowl").localScale().x, 0.98f, 1e-3);
  EXPECT_TRUE(w.obj("col1/indication2").activeSelf());
  w.drag("col1/eggplate", "seq1/stove/pan");
  // The drop takes the lock at once, which keeps other input out until the pieces are in the pan.
  EXPECT_FALSE(w.lockFree());
  ASSERT_TRUE(w.waitFor([&] { return w.armed("seq1/stove/btnon"); }, 5));
  EXPECT_TRUE(w.lockFree());
  EXPECT_TRUE(w.obj("seq1/stove/pan/fill/eggbowl").activeSelf());
  EXPECT_FALSE(w.obj("col1/eggplate/eggp").activeSelf());
  EXPECT_TRUE(w.obj("col1/colide").activeSelf());
  // Anything past 11.9 to either side is out of view. The plate leaves to the right and the oil to
  // the left.
  EXPECT_GT(w.obj("col1/eggplate").position().x, 11.9f);
  EXPECT_LT(w.obj("col1/oil").position().x, -11.9f);
  EXPECT_EQ(w.responsive(), std::vector<std::string>{"seq1/stove/btnon"});
}

TEST(HoneyChilliFrying, TheStoveOffControlDoesNothingForThreeSecondsAfterLighting) {
  Wok w;
  w.playToStove();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  w.tapOn("seq1/stove/btnon");
  ASSERT_TRUE(w.waitFor([&] { return w.obj("seq1/stove/fire").activeSelf(); }, 1));
  const double lit = w.now();
  EXPECT_TRUE(w.obj("seq1/stove/pan").animator()->enabled);
  w.stepFor(1.0);
  // One second into the frying, well inside the 3 s during which the control must stay dead.
  w.tap(w.point(w.obj("seq1/stove")));  // where the lit knob stands
  w.step(20);
  EXPECT_EQ(w.calls("on_off"), 0u);
  EXPECT_TRUE(w.obj("seq1/stove/fire").activeSelf());
  ASSERT_TRUE(w.waitFor([&] { return w.armed("seq1/stove"); }, 3));
  EXPECT_NEAR(w.now() - lit, 3.0, kFrame);
  EXPECT_TRUE(w.obj("col1/indibtn").activeSelf());
  w.tapOn("seq1/stove");
  // Checked before waiting for on_off, because the sound ends with the tap itself while the report
  // may follow up to a second later.
  EXPECT_FALSE(w.obj("SoundManager/loop").audio()->playing);  // the control stopped the burner
  ASSERT_TRUE(w.waitFor([&] { return w.calls("on_off") == 1; }, 1));
  EXPECT_FALSE(w.obj("seq1/stove/fire").activeSelf());
  EXPECT_FALSE(w.obj("seq1/stove/pan").animator()->enabled);
}

// The pieces go into the oil coated and come out fried: they turn while the flame burns and are
// done by the time it may go out.
TEST(HoneyChilliFrying, ThePiecesInThePanFryOnlyWhileTheFlameBurns) {
  Wok w;
  const std::vector<std::string> inPan = {"seq1/stove/pan/fill/eggbowl", "col1/colide/fried1",
                                          "col1/colide/fried2"};
  // Reads the sprites afresh at each call, in the order of inPan, so the result compares directly
  // with coated or fried.
  auto looks = [&] {
    std::vector<std::string> images;
    for (const std::string& p : inPan) images.push_back(w.obj(p).sprite()->image);
    return images;
  };
  const std::vector<std::string> coated = {"hc_pan_batter", "hc_fried_raw", "hc_fried_raw"};
  const std::vector<std::string> fried = {"hc_pan_batter_done", "hc_fried", "hc_fried"};
  w.playToStove();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_TRUE(w.obj("col1/colide").activeSelf());
  w.stepFor(2.0);  // waiting with the stove off cooks nothing
  EXPECT_EQ(looks(), coated);
  w.tapOn("seq1/stove/btnon");
  ASSERT_TRUE(w.waitFor([&] { return w.armed("seq1/stove"); }, 4));
  // The images have changed by the time the control is armed, so a player who puts the flame out
  // at the first chance still serves fried pieces.
  EXPECT_EQ(looks(), fried);
  w.tapOn("seq1/stove");
  ASSERT_TRUE(w.waitFor([&] { return w.armed("col1/colide/fried1"); }, 3));
  EXPECT_EQ(looks(), fried);
  EXPECT_EQ(w.obj("col1/friedeggPlate/fri1").sprite()->image, "hc_fried");
}

TEST(HoneyChilliFrying, TheSecondPieceIsServedOnlyAfterTheFirstAndTheStageReports) {
  Wok w;
  w.playToServing();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_NEAR(w.obj("col1/friedeggPlate").position().x, 3.8f, 1e-4);
  EXPECT_EQ(w.responsive(), std::vector<std::string>{"col1/colide/fried1"});
  // Tried while the first pair is the only thing armed, so the drop must not reach onfried2.
  w.drag("col1/colide/fried2", "col1/friedeggPlate");
  w.step(5);
  EXPECT_EQ(w.calls("onfried2"), 0u);
  w.drag("col1/colide/fried1", "col1/friedeggPlate");
  EXPECT_FALSE(w.lockFree());
  ASSERT_TRUE(w.waitFor([&] { return w.armed("col1/colide/fried2") && w.lockFree(); }, 2));
  EXPECT_TRUE(w.obj("col1/friedeggPlate/fri1").activeSelf());
  EXPECT_FALSE(w.obj("col1/colide/fried1").activeSelf());
  w.drag("col1/colide/fried2", "col1/friedeggPlate");
  ASSERT_TRUE(w.waitFor([&] { return w.calls("seq1completed") == 1; }, 2));
  EXPECT_TRUE(w.lockFree());
  EXPECT_TRUE(w.obj("col1/friedeggPlate/fri1").activeSelf());
  EXPECT_TRUE(w.obj("col1/friedeggPlate/fri2").activeSelf());
  EXPECT_TRUE(w.obj("img").activeSelf());
  w.stepFor(1.6);  // the plate has gone with both pieces, under the overlay
  // The plate moved 10 units right, from 3.8, and the pieces on it went along.
  EXPECT_NEAR(w.obj("col1/friedeggPlate").position().x, 13.8f, 1e-4);
  EXPECT_FALSE(w.obj("seq1").activeSelf());
  EXPECT_TRUE(w.obj("stove2").activeSelf());
  EXPECT_FALSE(w.obj("col1/bowl").activeSelf());
}

// What is fried in the pan is what is served: once the first pair is on the plate, the pan
// shows fried pieces only where the second pair lies, and no others are left behind.
TEST(HoneyChilliFrying, ThePanHoldsOnlyThePiecesStillToServe) {
  Wok w;
  w.playToServing();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  w.drag("col1/colide/fried1", "col1/friedeggPlate");
  ASSERT_TRUE(w.waitFor([&] { return w.armed("col1/colide/fried2") && w.lockFree(); }, 2));
  // Half the size of the engine's screen in each direction, which is why the sample points below
  // are halved too.
  rt::OffscreenTarget frame(w.engine.assets(), 960, 540);
  frame.draw(w.engine.renderList());
  const rt::Obj pair = w.obj("col1/colide/fried2");
  const rt::Vec3 p = pair.position();
  const rt::Vec2 half{pair.sprite()->size.x / 2, pair.sprite()->size.y / 2};
  int stray = 0;
  // Samples every 0.02 units, about 70 rows of 140 points, so even a small leftover piece would
  // cover far more than the 10 points allowed.
  for (float y = -1.3f; y < 0.1f; y += 0.02f)
    for (float x = -1.9f; x < 0.9f; x += 0.02f) {  // the pan's inside
      // Leaves out the rectangle of the pair still to serve, taken from its sprite size around its
      // position. Its brown would otherwise be counted as stray.
      if (std::abs(x - p.x) < half.x && std::abs(y - p.y) < half.y) continue;
      const rt::Vec2 s = w.engine.worldToScreen({x, y}) * 0.5f;
      // The test on the colour is relative to red: 200, 120, 60 counts as a fried piece because
      // 120 is below 132, while 200, 150, 60 is taken for oil.
      const auto c = frame.pixel(static_cast<int>(s.x), static_cast<int>(s.y));
      // A fried piece's brown, redder than the golden oil around it.
      stray += c.r > 150 && c.g < 0.66f * c.r && c.b < 80;
    }
  EXPECT_LT(stray, 10) << "fried pieces left in the pan besides the pair to serve";
}

// Nothing in the scene arms the bowl; called by name, it still ends the stage its own way.
TEST(HoneyChilliFrying, AddFriedEndsTheStageThroughTheBowl) {
  Wok w;
  w.playToStove();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const double at = w.now();
  // Sent straight to seq1, past arming and lock, from the state where the stove could be lit. The
  // three times below are all measured from this moment.
  w.world().sendMessage(w.obj("seq1"), "AddFried");
  ASSERT_TRUE(w.waitFor([&] { return w.sounds("loop", "play", "bowlpour") == 1; }, 2));
  EXPECT_NEAR(w.now() - at, 1.0, kFrame);
  ASSERT_TRUE(w.waitFor([&] { return !w.obj("col1/colide").activeSelf(); }, 3));
  EXPECT_NEAR(w.now() - at, 3.2, kFrame);
  ASSERT_TRUE(w.waitFor([&] { return w.calls("seq1completed") == 1; }, 2));
  EXPECT_NEAR(w.now() - at, 4.2, kFrame);
  // Unlike the ending by the two served pairs, this one reports with the lock still held.
  EXPECT_FALSE(w.lockFree());
  w.stepFor(0.9);
  // The bound works out at x below -2.999, so the bowl only has to be well on its way, not yet out
  // of view.
  EXPECT_LT(w.obj("col1/bowl").position().x, -15.0f + 1e-3f + 12.0f);  // on its way out
}

TEST(HoneyChilliSauce, AfterTheSwapOnlyTheOnionResponds) {
  Wok w;
  w.playStage1();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  w.playPours(4);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  // The group swap runs between the ginger and the onion, so the onion may take longer to arm than
  // an item within a group.
  ASSERT_TRUE(w.waitFor([&] { return w.armed("col2/onion") && w.lockFree(); }, 8));
  EXPECT_EQ(w.responsive(), std::vector<std::string>{"col2/onion"});
  w.stepFor(0.6);  // the first group is still on its 2 s way out
  // The second group must stand within 5 units of the centre while the first is past 11.9; both
  // checks use the absolute x, as items may leave to either side.
  for (const char* here : {"col2/sauce", "col2/honey", "col2/lemon", "col2/soya"})
    EXPECT_LT(std::abs(w.obj(here).position().x), 5.0f) << here;
  for (const char* gone : {"col2/oil", "col2/chilli", "col2/garlic", "col2/ginger"})
    EXPECT_GE(std::abs(w.obj(gone).position().x), 11.9f) << gone;
  // The onion's hint was placed by the ginger's timer.
  EXPECT_NEAR(w.obj("col2/indication2").position().x, 3.25f, 1e-4);
  EXPECT_NEAR(w.obj("col2/indication2").position().y, 1.22f, 1e-4);
}

TEST(HoneyChilliSauce, TheFinishFollowsTheSoyaNotTheLemon) {
  Wok w;
  w.playStage1();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  w.playPours(8);  // through the lemon
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  ASSERT_TRUE(w.waitFor([&] { return w.armed("col2/soya") && w.lockFree(); }, 6));
  EXPECT_EQ(w.responsive(), std::vector<std::string>{"col2/soya"});
  // The spoon is still out of view here, which shows that the lemon did not start the finish.
  EXPECT_LT(w.obj("col2/spoon").position().x, -11.9f);
  w.drag("col2/soya", "stove2/pan");
  const double dropped = w.callTime("AddSoya");
  // Just past the soya's 4.2 s settling. Nothing may respond yet, since the finish needs another
  // 3.5 s.
  ASSERT_TRUE(w.waitFor([&] { return w.now() - dropped > 4.3; }, 5));
  EXPECT_FALSE(w.lockFree());
  EXPECT_TRUE(w.responsive().empty());
  ASSERT_TRUE(w.waitFor([&] { return w.armed("col2/btnon"); }, 5));
  // The settling, then two further delays of the finish: 7.7 s in all.
  EXPECT_NEAR(w.now() - dropped, 4.2 + 2.0 + 1.5, kFrame);
  EXPECT_FALSE(w.lockFree());
  EXPECT_EQ(w.responsive(), std::vector<std::string>{"col2/btnon"});
  EXPECT_TRUE(w.obj("col2/indistove").activeSelf());
  EXPECT_TRUE(w.near(w.obj("col2/spoon").position(), {-3.75f, 0.05f, 0}));
  for (const char* gone : {"col2/onion", "col2/sauce", "col2/honey", "col2/lemon", "col2/soya"})
    EXPECT_GE(std::abs(w.obj(gone).position().x), 11.9f) << gone;
}

// A sauce poured from its dish leaves the dish on the plate, emptied: the plate never stands
// bare where a dish stood.
TEST(HoneyChilliSauce, APouredSauceLeavesItsDishEmpty) {
  Wok w;
  w.playStage1();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  w.playPours(8);  // through the lemon: the sauce and the honey are back home, poured
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  for (const char* item : {"col2/sauce", "col2/honey"}) {
    rt::Obj plate = w.obj(item);
    bool dish = false;
    for (int i = 0; i < plate.childCount(); ++i) {
      const rt::Obj c = plate.child(i);
      // A dish counts only if it is shown and fully opaque, so one that is still fading in or is
      // hidden with its parent does not pass.
      dish = dish || (c.activeInHierarchy() && c.sprite() && c.sprite()->image == "hc_bowl_empty" &&
                      c.sprite()->color.a > 0.99f);
    }
    EXPECT_TRUE(dish) << item;
    // The first child is the sauce. It is emptied by fading, so its alpha is checked and not
    // whether it is active.
    EXPECT_LT(plate.child(0).sprite()->color.a, 0.01f) << item << ": its sauce is still in it";
  }
}

TEST(HoneyChilliSauce, TheSpoonOnlyOnceLitAndStoveOffOnlyAfterTheStir) {
  Wok w;
  w.playStage1();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  w.playPours(9);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  ASSERT_TRUE(w.waitFor([&] { return w.armed("col2/btnon"); }, 8));
  // The spoon is already in its place but not armed, so this drag must not start the stir.
  w.drag("col2/spoon", "stove2/pan");
  w.step(5);
  EXPECT_EQ(w.calls("OnMixing1"), 0u);
  w.tapOn("col2/btnon");
  ASSERT_TRUE(w.waitFor([&] { return w.armed("col2/spoon") && w.lockFree(); }, 1));
  EXPECT_TRUE(w.obj("col2/btn2").activeSelf());
  EXPECT_FALSE(w.obj("col2/btnon").activeSelf());
  EXPECT_FALSE(w.armed("col2/btn2"));
  w.drag("col2/spoon", "stove2/pan");
  const double stir = w.callTime("OnMixing1");
  w.stepFor(2.0);
  // Two seconds into a stir of 5.5 s. Btn2 is visible by now, so only its arming keeps the tap
  // from ending the stage early.
  w.tapOn("col2/btn2");
  w.step(30);
  EXPECT_EQ(w.calls("ended"), 0u);
  // The upper layer is shown only while stirring. Once done, mixlayer has taken the place of
  // layer, and this one is hidden again.
  EXPECT_TRUE(w.obj("stove2/pan/fill/mixlayerup").activeSelf());
  ASSERT_TRUE(w.waitFor([&] { return w.armed("col2/btn2"); }, 5));
  EXPECT_NEAR(w.now() - stir, 5.5, kFrame);
  EXPECT_FALSE(w.lockFree());
  EXPECT_TRUE(w.near(w.obj("col2/spoon").position(), {-3.75f, 0.05f, 0}));  // stays home
  EXPECT_TRUE(w.obj("stove2/pan/fill/mixlayer").activeSelf());
  EXPECT_FALSE(w.obj("stove2/pan/fill/layer").activeSelf());
  EXPECT_FALSE(w.obj("stove2/pan/fill/mixlayerup").activeSelf());
  EXPECT_EQ(w.sounds("effect", "play", "mix"), 1u);
}

TEST(HoneyChilliSauce, ThePlateOnlyAfterStoveOffAndTheSpringOnionsOnlyAfterThePlate) {
  Wok w;
  w.playStage1();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  w.playToStoveOff();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(w.responsive(), std::vector<std::string>{"col2/btn2"});
  w.tapOn("col2/btn2");
  ASSERT_TRUE(w.waitFor([&] { return w.calls("ended") == 1; }, 1));
  EXPECT_FALSE(w.obj("stove2/fire").activeSelf());
  ASSERT_TRUE(w.waitFor([&] { return w.armed("col2/plate") && w.lockFree(); }, 2));
  EXPECT_EQ(w.responsive(), std::vector<std::string>{"col2/plate"});
  EXPECT_LT(w.obj("col2/spoon").position().x, -11.9f);
  // The lock is free at this point, so it is the arming alone that keeps the spring onions back.
  w.drag("col2/springOnions", "stove2/pan");
  w.step(5);
  EXPECT_EQ(w.calls("AddOnionspring"), 0u);
  w.drag("col2/plate", "stove2/pan");
  // Checked right after the drop with no wait: the hint moves to its next place at once, not when
  // the plate has settled.
  EXPECT_NEAR(w.obj("col2/indication2").position().x, 3.77f, 1e-4);
  ASSERT_TRUE(w.waitFor([&] { return w.armed("col2/springOnions") && w.lockFree(); }, 5));
  EXPECT_TRUE(w.obj("stove2/pan/fill/eggs2").activeSelf());
  EXPECT_FALSE(w.obj("col2/plate/eggs").activeSelf());
  EXPECT_EQ(w.responsive(), std::vector<std::string>{"col2/springOnions"});
  // Counted after the plate has settled, so its own sound cannot be mistaken for one of the spring
  // onions.
  const size_t backs = w.sounds("effect", "play", "back");
  w.drag("col2/springOnions", "stove2/pan");
  ASSERT_TRUE(w.waitFor([&] { return w.calls("seq2completed") == 1; }, 5));
  EXPECT_FALSE(w.lockFree());
  EXPECT_EQ(w.sounds("effect", "play", "back"), backs);  // no settle sound
  EXPECT_NEAR(w.obj("stove2/pan/fill/l_spring").localScale().x, 0.98f, 1e-3);
  EXPECT_TRUE(w.obj("img").activeSelf());
}

// Every drop of every pour falls into the pan and none falls through it.
TEST(HoneyChilliLooks, EveryPourLandsInThePan) {
  Wok w;
  std::set<std::string> faults;
  // Runs during the waits, so pours are inspected while they are in motion. The set keeps a fault
  // seen in many frames as a single entry.
  w.onWait = [&] {
    // Asks for the whole hierarchy because stage 1 ends by switching off seq1, the stove's parent,
    // and the stove's own flag says nothing of that.
    if (w.obj("seq1/stove").activeInHierarchy()) w.collectPourFaults("col1", "seq1/stove/pan", faults);
    if (w.obj("col2").activeSelf()) w.collectPourFaults("col2", "stove2/pan", faults);
  };
  w.playStage1();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  w.playToReport();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(faults, std::set<std::string>{});
}

TEST(HoneyChilliPlaythrough, CookEatAndUnlockTheEggRoll) {
  Wok w;
  // Set before the first stage so that the whole playthrough is watched; hintFaults is read at the
  // very end.
  w.watchHints = true;
  w.watchFingertips = true;
  w.playStage1();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  w.playToReport();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const double reported = w.now();
  // Taps on the dish's place before the finale count nothing.
  w.tap(w.at(0, -1.6f));
  ASSERT_TRUE(w.waitFor([&] { return w.calls("final") == 1; }, 3));
  // Measured from the report of stage 2. The dish replaces the stove in this time, and the overlay
  // is gone again by the end of it.
  EXPECT_NEAR(w.now() - reported, 2.0, kFrame);
  EXPECT_TRUE(w.obj("served/dish").activeInHierarchy());
  EXPECT_FALSE(w.obj("stove2").activeSelf());
  EXPECT_FALSE(w.obj("img").activeSelf());
  w.step(15);
  // Still zero after the early tap, which shows that it was dropped and not kept for the finale.
  EXPECT_EQ(w.sounds("effect", "play", "bite"), 0u);
  w.eat(-1.6f);
  // Five bites finish the meal, and the win sound plays once, with the last of them and not per
  // bite.
  EXPECT_EQ(w.sounds("effect", "play", "bite"), 5u);
  EXPECT_EQ(w.sounds("effect", "play", "lvlwin"), 1u);
  EXPECT_TRUE(w.obj("SettingsCanvas/next_btn").activeSelf());
  EXPECT_FALSE(w.obj("SettingsCanvas/set_btn_main").activeSelf());
  EXPECT_FALSE(w.obj("served/taptext").activeSelf());
  // The win is stored in the settings and not only shown, so the next recipe's unlocking is
  // checked where it is kept.
  EXPECT_EQ(w.engine.settings().getInt("sprout"), 1);
  EXPECT_EQ(w.hintFaults, std::vector<std::string>{});
}
