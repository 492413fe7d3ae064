#include <gtest/gtest.h>

#include "platform/time/animation_passes.h"
#include "platform/game_time_fixture.h"

namespace {

using gametime::calls;
using rt::AnimClip;
using rt::AnimKey;
using rt::Obj;

class AnimatorTest : public gametime::GameTimeTest {
 protected:
  Obj animated(AnimClip clip, rt::Vec3 pos = {}) {
    Obj o = make("anim", pos);
    obj(o).sprite = rt::Sprite{};
    obj(o).sprite->image = "rest";
    rt::Animator a;
    a.clips.push_back(std::move(clip));
    obj(o).animator = a;
    return o;
  }
  const std::string& image(Obj o) { return obj(o).sprite->image; }
};

AnimClip frameClip(bool loop, float fps) {
  AnimClip c;
  c.length = 1;
  c.loop = loop;
  c.fps = fps;
  c.frames = {"f0", "f1", "f2", "f3"};
  return c;
}

// Frames by fps or spread over the clip; loops wrap, one-shots hold the last frame.
TEST_F(AnimatorTest, SpriteFramesFollowGameTime) {
  struct Case { bool loop; float fps; double at; const char* frame; };
  const Case cases[] = {
      {true, 0, 0.2, "f0"},  {true, 0, 0.3, "f1"},  {true, 0, 0.8, "f3"}, {true, 0, 1.3, "f1"},
      {false, 0, 1.3, "f3"}, {false, 0, 9.0, "f3"}, {true, 8, 0.3, "f2"}, {true, 8, 0.55, "f3"},
      {true, 8, 1.2, "f1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "loop " << c.loop << " fps " << c.fps << " at " << c.at);
    rt::Engine e;
    e.setRenderEnabled(false);
    Obj o = e.world().create("a");
    e.world().get(o.id())->sprite = rt::Sprite{};
    rt::Animator a;
    a.clips.push_back(frameClip(c.loop, c.fps));
    e.world().get(o.id())->animator = a;
    o.setAnimatorEnabled(true);
    // Odd frame lengths: the frame shown depends only on the game time reached.
    const int n = static_cast<int>(std::round(c.at / 0.05));
    for (int i = 0; i < n; ++i) e.frame(0.05, {});
    EXPECT_EQ(e.world().get(o.id())->sprite->image, c.frame);
  }
}

// Keys interpolate linearly, loop clips wrap and one-shot clips clamp at the end.
TEST_F(AnimatorTest, TransformAndColourKeysInterpolate) {
  AnimClip c;
  c.length = 2;
  c.loop = false;
  c.position = {AnimKey{0, {0, 0, 0}}, AnimKey{1, {2, 4, 0}}, AnimKey{2, {2, 0, 0}}};
  c.rotation = {AnimKey{0, {0}}, AnimKey{2, {90}}};
  c.scale = {AnimKey{0.5f, {1}}, AnimKey{1.5f, {3}}};
  c.color = {AnimKey{0, {1, 1, 1, 1}}, AnimKey{2, {0, 0.5f, 1, 0}}};
  Obj o = animated(c);
  o.setAnimatorEnabled(true);
  runFor(0.5, 8);
  EXPECT_EQ(o.localPosition(), (rt::Vec3{1, 2, 0}));
  EXPECT_FLOAT_EQ(o.localRotation(), 22.5f);
  EXPECT_EQ(o.localScale(), (rt::Vec3{1, 1, 1}));  // held before the first key
  runFor(1.0, 8);                                   // t = 1.5
  EXPECT_EQ(o.localPosition(), (rt::Vec3{2, 2, 0}));
  EXPECT_EQ(o.localScale(), (rt::Vec3{3, 3, 3}));
  EXPECT_EQ(o.color(), (rt::Color{0.25f, 0.625f, 1, 0.25f}));
  runFor(5, 8);  // clamped at the end
  EXPECT_EQ(o.localPosition(), (rt::Vec3{2, 0, 0}));
  EXPECT_EQ(o.localRotation(), 90);
  EXPECT_EQ(o.color(), (rt::Color{0, 0.5f, 1, 0}));

  AnimClip bob;
  bob.length = 1;
  bob.position = {AnimKey{0, {0, 0, 0}}, AnimKey{1, {0, 4, 0}}};
  Obj l = animated(bob);
  l.setAnimatorEnabled(true);
  runFor(1.25, 8);
  EXPECT_EQ(l.localPosition().y, 1);  // wrapped to 0.25
}

// Disabling stops the pose where it is; enabling again plays from the beginning; the clip
// stands still while game time does.
TEST_F(AnimatorTest, EnableDisableAndTimeScale) {
  AnimClip c;
  c.length = 4;
  c.loop = false;
  c.position = {AnimKey{0, {0, 0, 0}}, AnimKey{4, {8, 0, 0}}};
  Obj o = animated(c);
  o.setAnimatorEnabled(true);
  runFor(1, 8);
  EXPECT_EQ(o.localPosition().x, 2);
  o.setAnimatorEnabled(false);
  runFor(1, 8);
  EXPECT_EQ(o.localPosition().x, 2);
  o.setAnimatorEnabled(true);  // from its start again, measured from now
  runFor(0.5, 8);
  EXPECT_EQ(o.localPosition().x, 1);
  o.setAnimatorEnabled(true);  // already on: keeps playing
  engine.setTimeScale(0);
  runFor(2, 8);
  EXPECT_EQ(o.localPosition().x, 1);
  engine.setTimeScale(1);
  runFor(0.5, 8);
  EXPECT_EQ(o.localPosition().x, 2);
}

TEST_F(AnimatorTest, HiddenObjectsAreNotSampled) {
  Obj o = animated(frameClip(true, 0));
  o.setAnimatorEnabled(true);
  o.setActive(false);
  runFor(0.5, 8);
  EXPECT_EQ(image(o), "rest");
  o.setActive(true);
  runFor(0.125, 8);
  EXPECT_EQ(image(o), "f2");  // timing kept running on game time
}

// Events fire at their exact instants, once per loop cycle, and only for the current play.
TEST_F(AnimatorTest, ClipEventsFireAtTheirInstantsEachCycle) {
  AnimClip c = frameClip(true, 0);
  c.events = {{0.5f, "Ping"}, {1.0f, "Pong"}};
  Obj o = animated(c);
  stamper(o, "pan");
  runFor(0.3, 10);  // started late, not on a frame boundary
  const double start = timeline().now();
  o.setAnimatorEnabled(true);
  runFor(2.2, 10);
  std::vector<std::string> what;
  std::vector<double> at;
  for (const auto& call : calls()) {
    what.push_back(call.what);
    at.push_back(call.at - start);
  }
  EXPECT_EQ(what, (std::vector<std::string>{"pan:Ping", "pan:Pong", "pan:Ping", "pan:Pong"}));
  ASSERT_EQ(at.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(at[i], 0.5 * static_cast<double>(i + 1), 1e-9) << i;

  // Disabled: nothing more fires. A one-shot clip fires its end event once.
  o.setAnimatorEnabled(false);
  runFor(3, 10);
  EXPECT_EQ(calls().size(), 4u);
}

// Clips that code (not the loader, which turns them away) gives numbers that cannot move time
// on: the game neither hangs on a cycle at one instant nor converts a huge frame number.
TEST_F(AnimatorTest, ClipsTooShortOrTooFastNeitherHangNorOverflow) {
  AnimClip tiny = frameClip(true, 0);
  tiny.length = 1e-30f;
  tiny.events = {{0, "Ping"}};
  AnimClip fast = frameClip(true, 1e30f);
  for (const AnimClip& c : {tiny, fast}) {
    Obj o = animated(c);
    stamper(o, "pan");
    o.setAnimatorEnabled(true);
    runFor(0.5, 10);
    EXPECT_LE(calls().size(), 1u);
    EXPECT_EQ(image(o).substr(0, 1), "f");
  }
}

TEST_F(AnimatorTest, OneShotEndEventFiresOnceAndDisableCancelsPending) {
  AnimClip c = frameClip(false, 0);
  c.events = {{1.0f, "Ping"}};
  Obj once = animated(c);
  stamper(once, "once");
  Obj cut = animated(c);
  stamper(cut, "cut");
  once.setAnimatorEnabled(true);
  cut.setAnimatorEnabled(true);
  runFor(0.5, 8);
  cut.setAnimatorEnabled(false);
  runFor(3, 8);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].what, "once:Ping");
  EXPECT_EQ(calls()[0].at, 1.0);
}

// Reset restores the pose found at load and restarts the clip: events count from the reset.
TEST_F(AnimatorTest, ResetRestoresTheInitialPoseAndRestartsTiming) {
  AnimClip c;
  c.length = 1;
  c.loop = false;
  c.frames = {"a", "b"};
  c.scale = {AnimKey{0, {1}}, AnimKey{1, {2}}};
  c.events = {{1.0f, "Ping"}};
  Obj o = animated(c, {3, 1, 0});
  stamper(o, "mix");
  o.setAnimatorEnabled(true);
  runFor(0.75, 8);
  tweens().scale(o, 0, 0.125);  // the game shrinks it meanwhile
  o.setColor({1, 1, 1, 0.5f});
  runFor(0.125, 8);
  o.setAnimatorEnabled(false);
  o.resetAnimator();
  EXPECT_EQ(o.localScale(), (rt::Vec3{1, 1, 1}));
  EXPECT_EQ(o.localPosition(), (rt::Vec3{3, 1, 0}));
  EXPECT_EQ(image(o), "rest");
  EXPECT_EQ(o.color(), rt::Color{});
  runFor(1, 8);
  EXPECT_TRUE(calls().empty());  // disabled: the old play's event went with it

  o.setAnimatorEnabled(true);
  runFor(0.5, 8);
  o.resetAnimator();  // while playing: from the start again
  const double resetAt = timeline().now();
  runFor(2, 8);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].at, resetAt + 1.0);
}

TEST_F(AnimatorTest, DestroyedObjectsEventsDoNothing) {
  AnimClip c = frameClip(true, 0);
  c.events = {{0.5f, "Ping"}};
  Obj o = animated(c);
  stamper(o, "gone");
  o.setAnimatorEnabled(true);
  runFor(0.25, 8);
  world().destroy(o);
  runFor(2, 8);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(timeline().pendingCount(), 0u);  // a looping clip stops rescheduling itself
}

}  // namespace
