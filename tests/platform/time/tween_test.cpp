#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/time/tween_service.h"
#include "platform/game_time_fixture.h"

namespace {

using gametime::calls;
using rt::Color;
using rt::Obj;
using rt::Vec3;

constexpr double kEighth = 0.125;  // exact in binary, so game time lands on the quarter marks

class TweenTest : public gametime::GameTimeTest {};

TEST_F(TweenTest, EaseOutQuadHasItsShape) {
  EXPECT_EQ(rt::easeOut(0.0f), 0.0f);
  EXPECT_EQ(rt::easeOut(0.5f), 0.75f);
  EXPECT_EQ(rt::easeOut(1.0f), 1.0f);
}

// Every kind of tween, from a known value: three quarters of the way at half time (ease-out
// quad), exactly the target at the end, and only its own values touched.
TEST_F(TweenTest, EachKindEasesToItsExactTarget) {
  struct Case {
    const char* name;
    std::function<void(rt::TweenService&, Obj)> start;
    std::function<std::vector<float>(Obj)> read;
    std::vector<float> half, end;
  };
  auto pos = [](Obj o) { Vec3 p = o.position(); return std::vector<float>{p.x, p.y, p.z}; };
  const std::vector<Case> cases = {
      {"move", [](rt::TweenService& t, Obj o) { t.move(o, {5, -3, 2}, 1); }, pos, {4, -2, 1.5f}, {5, -3, 2}},
      {"moveX", [](rt::TweenService& t, Obj o) { t.moveX(o, 5, 1); }, pos, {4, 1, 0}, {5, 1, 0}},
      {"moveY", [](rt::TweenService& t, Obj o) { t.moveY(o, -3, 1); }, pos, {1, -2, 0}, {1, -3, 0}},
      {"moveLocal", [](rt::TweenService& t, Obj o) { t.moveLocal(o, {-3, 5, 0}, 1); },
       [](Obj o) { Vec3 p = o.localPosition(); return std::vector<float>{p.x, p.y, p.z}; }, {-2, 4, 0}, {-3, 5, 0}},
      {"rotate", [](rt::TweenService& t, Obj o) { t.rotate(o, -120, 1); },
       [](Obj o) { return std::vector<float>{o.rotation()}; }, {-90}, {-120}},
      {"scale", [](rt::TweenService& t, Obj o) { t.scale(o, 0.2f, 1); },
       [](Obj o) { Vec3 s = o.localScale(); return std::vector<float>{s.x, s.y, s.z}; }, {0.4f, 0.4f, 0.4f},
       {0.2f, 0.2f, 0.2f}},
      {"color", [](rt::TweenService& t, Obj o) { t.color(o, {1, 0.6f, 0.2f, 0}, 1); },
       [](Obj o) { Color c = o.color(); return std::vector<float>{c.r, c.g, c.b, c.a}; }, {1, 0.7f, 0.4f, 0.25f},
       {1, 0.6f, 0.2f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::Engine fresh;
    fresh.setRenderEnabled(false);
    Obj o = fresh.world().create(c.name);
    o.setPosition({1, 1, 0});
    fresh.world().get(o.id())->sprite = rt::Sprite{};
    c.start(fresh.tweens(), o);
    for (int i = 0; i < 4; ++i) fresh.frame(kEighth, {});
    const std::vector<float> half = c.read(o);
    ASSERT_EQ(half.size(), c.half.size());
    for (size_t i = 0; i < half.size(); ++i) EXPECT_NEAR(half[i], c.half[i], 1e-5f) << i;
    for (int i = 0; i < 4; ++i) fresh.frame(kEighth, {});
    EXPECT_EQ(c.read(o), c.end);
    EXPECT_EQ(fresh.tweens().activeCount(), 0u);
  }
}

// World-space tweens land on the world target under a moved, rotated, scaled parent.
TEST_F(TweenTest, WorldTweensLandOnWorldTargetsUnderAParent) {
  Obj parent = make("parent", {2, 1, 0});
  parent.setLocalRotation(30);
  parent.setLocalScale({2, 2, 1});
  Obj child = make("child", {1, 0, 0}, parent);
  tweens().move(child, {-1, 3, 0}, 1);
  tweens().rotate(child, 45, 1);
  runFor(1, 8);
  EXPECT_NEAR(child.position().x, -1, 1e-5f);
  EXPECT_NEAR(child.position().y, 3, 1e-5f);
  EXPECT_NEAR(child.rotation(), 45, 1e-4f);

  tweens().moveX(child, 4, 1);
  runFor(1, 8);
  EXPECT_NEAR(child.position().x, 4, 1e-5f);
  EXPECT_NEAR(child.position().y, 3, 1e-5f);  // y held in world space
}

// The UI element takes the colour when the object has no sprite.
TEST_F(TweenTest, ColorFadesAUiElementWithoutSprite) {
  Obj o = make("panel");
  obj(o).ui = rt::UiElement{};
  tweens().color(o, {0, 0, 0, 0.5f}, 0.5);
  runFor(0.5, 8);
  EXPECT_EQ(obj(o).ui->color, (Color{0, 0, 0, 0.5f}));
}

TEST_F(TweenTest, RotationTakesTheShortWayRound) {
  Obj o = make("lid");
  o.setRotation(350);
  tweens().rotate(o, 10, 1);
  runFor(0.5, 8);
  const float z = std::fmod(o.rotation() + 360.0f, 360.0f);
  EXPECT_TRUE(z > 350 || z < 10) << z;
  runFor(0.5, 8);
  EXPECT_EQ(o.rotation(), 10);
}

// The from-value is taken when the delay is over; the end is at start + delay + duration.
TEST_F(TweenTest, DelayedTweenStartsFromWhereTheObjectIsWhenItStartsMoving) {
  Obj o = make("layer", {0, 0, 0});
  tweens().moveX(o, 10, 1).delay(0.5).onComplete(nullptr, stamp("done"));
  runFor(0.25, 8);
  EXPECT_EQ(o.position().x, 0);
  o.setPosition({2, 0, 0});  // moved by someone else during the delay
  runFor(0.75, 8);           // t = 1.0: half way through the move
  EXPECT_NEAR(o.position().x, 2 + 8 * 0.75f, 1e-5f);
  runFor(0.5, 8);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].at, 1.5);
  EXPECT_EQ(o.position().x, 10);
}

TEST_F(TweenTest, ZeroDurationCompletesAtItsStartInstant) {
  Obj o = make("timer");
  tweens().timer(o, 0.25).onComplete(nullptr, [&] {
    calls().push_back({"first", timeline().now()});
    tweens().move(o, {3, 0, 0}, 0).onComplete(nullptr, stamp("zero"));
  });
  frames(1, 0.5);
  ASSERT_EQ(calls().size(), 2u);
  EXPECT_EQ(calls()[1].what, "zero");
  EXPECT_EQ(calls()[1].at, 0.25);
  EXPECT_EQ(o.position().x, 3);
}

TEST_F(TweenTest, KillStopsAnObjectsTweensWithoutCallbacks) {
  Obj a = make("a"), b = make("b");
  tweens().moveX(a, 10, 1).onComplete(nullptr, stamp("a-move"));
  tweens().timer(a, 0.5).onComplete(nullptr, stamp("a-timer"));
  tweens().moveX(b, 10, 1).onComplete(nullptr, stamp("b-move"));
  runFor(0.25, 8);
  const float stoppedAt = a.position().x;
  tweens().kill(a);
  EXPECT_EQ(tweens().activeCount(), 1u);
  runFor(1, 8);
  EXPECT_EQ(a.position().x, stoppedAt);  // stays where it was killed
  EXPECT_EQ(order(), std::vector<std::string>{"b-move"});
  EXPECT_EQ(b.position().x, 10);
}

// Killed from a callback between frames, by a caller that never looked at the object: it stays
// where it was at that instant, not where the last frame left it.
TEST_F(TweenTest, KillInsideAFrameStopsTheObjectAtTheKillInstant) {
  Obj a = make("a"), b = make("b");
  tweens().moveX(a, 10, 1);
  tweens().timer(b, 0.3).onComplete(nullptr, [this, a] { tweens().kill(a); });
  runFor(1, 8);  // frames end at 0.25 and 0.375
  EXPECT_NEAR(a.position().x, 10 * rt::easeOut(0.3f), 1e-5f);
}

TEST_F(TweenTest, KillAllStopsEverythingAndTheServiceStaysUsable) {
  Obj a = make("a"), b = make("b");
  tweens().moveX(a, 10, 1).onComplete(nullptr, stamp("a"));
  tweens().scale(b, 2, 0.5).delay(0.25).onComplete(nullptr, stamp("b"));
  runFor(0.25, 8);
  tweens().killAll();
  EXPECT_EQ(tweens().activeCount(), 0u);
  EXPECT_EQ(timeline().pendingCount(), 0u);
  runFor(1, 8);
  EXPECT_TRUE(calls().empty());
  tweens().moveX(a, -1, 0.5).onComplete(nullptr, stamp("again"));
  runFor(0.5, 8);
  EXPECT_EQ(order(), std::vector<std::string>{"again"});
  EXPECT_EQ(a.position().x, -1);
}

// Time scale 0 stops game time: nothing moves or completes; at 1 again the tween resumes and
// ends after exactly its duration of game time.
TEST_F(TweenTest, TimeScaleZeroFreezesAndResumesExactly) {
  Obj o = make("item");
  tweens().moveX(o, 8, 1).onComplete(nullptr, stamp("done"));
  runFor(0.5, 8);
  const float before = o.position().x;
  engine.setTimeScale(0);
  runFor(3, 8);
  EXPECT_EQ(o.position().x, before);
  EXPECT_TRUE(calls().empty());
  engine.setTimeScale(1);
  runFor(0.5, 8);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].at, 1.0);
  EXPECT_EQ(o.position().x, 8);
}

TEST_F(TweenTest, TweensRunOnHiddenObjects) {
  Obj parent = make("group");
  Obj o = make("item", {}, parent);
  parent.setActive(false);
  tweens().moveY(o, 4, 0.5).onComplete(nullptr, stamp("done"));
  tweens().timer(parent, 0.5).onComplete(nullptr, stamp("timer"));
  runFor(0.5, 8);
  EXPECT_EQ(order(), (std::vector<std::string>{"done", "timer"}));
  EXPECT_EQ(o.position().y, 4);
}

// Completions that fall in one long frame run in order of their instants, ties in the order
// the tweens were started, even when a delay set later moves one onto the tie.
TEST_F(TweenTest, CompletionsOfOneFrameRunByInstantThenStartOrder) {
  Obj o = make("o");
  tweens().timer(o, 0.3).onComplete(nullptr, stamp("0.3"));
  tweens().timer(o, 0.1).onComplete(nullptr, stamp("0.1"));
  rt::TweenHandle early = tweens().timer(o, 0.25);
  tweens().timer(o, 0.5).onComplete(nullptr, stamp("0.5-second"));
  early.delay(0.25).onComplete(nullptr, stamp("0.5-first"));  // started before its tie
  tweens().timer(o, 0.2).onComplete(nullptr, stamp("0.2"));
  frames(1, 1.0);
  EXPECT_EQ(order(), (std::vector<std::string>{"0.1", "0.2", "0.3", "0.5-first", "0.5-second"}));
  std::vector<double> at;
  for (const auto& c : calls()) at.push_back(c.at);
  EXPECT_EQ(at, (std::vector<double>{0.1, 0.2, 0.3, 0.5, 0.5}));
}

// Delayed calls share the timeline: they interleave with tween completions by instant, and a
// tie goes to whichever was asked for first.
TEST_F(TweenTest, DelayedCallsInterleaveWithTweensByInstant) {
  Obj host = make("host");
  gametime::Stamper* s = stamper(host, "host");
  tweens().timer(host, 0.2).onComplete(s, stamp("tween 0.2"));
  tweens().timer(host, 0.3).onComplete(s, stamp("tween 0.3"));
  s->invoke("Ping", 0.3);
  s->invoke("Pong", 0.1);
  tweens().timer(host, 0.4).onComplete(s, [&, s] {
    calls().push_back({"tween 0.4", timeline().now()});
    s->invoke("Ping", 0);  // due at once, still inside this frame
  });
  frames(1, 0.5);
  EXPECT_EQ(order(), (std::vector<std::string>{"host:Pong", "tween 0.2", "tween 0.3", "host:Ping", "tween 0.4",
                                                "host:Ping"}));
  EXPECT_EQ(calls().back().at, 0.4);
}

// Five 1 s steps, each started from the previous one's callback, end at exactly 5 s of game
// time at any frame rate, and every step starts from the exact end of the one before.
TEST_F(TweenTest, ChainOfFiveStepsEndsAtTheExactSumAtAnyFrameRate) {
  for (double fps : {30.0, 60.0, 144.0}) {
    SCOPED_TRACE(fps);
    rt::Engine e;
    e.setRenderEnabled(false);
    Obj o = e.world().create("item");
    std::vector<double> ends;
    std::vector<float> froms;
    std::function<void(int)> step = [&](int i) {
      froms.push_back(o.position().x);
      e.tweens().moveX(o, static_cast<float>(i + 1), 1.0).onComplete(nullptr, [&, i] {
        ends.push_back(e.timeline().now());
        if (i < 4) step(i + 1);
      });
    };
    step(0);
    int framesRun = 0;
    while (ends.size() < 5 && framesRun < 1000) {
      e.frame(1.0 / fps, {});
      ++framesRun;
      // Half-way through step 3 the value is where the exact timeline puts it.
      if (std::abs(e.gameTime() - 2.5) < 0.5 / fps && ends.size() == 2) {
        const float k = rt::easeOut(static_cast<float>(e.gameTime() - 2.0));
        EXPECT_NEAR(o.position().x, 2 + k, 1e-4f);
      }
    }
    EXPECT_EQ(ends, (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(froms, (std::vector<float>{0, 1, 2, 3, 4}));
    EXPECT_EQ(o.position().x, 5);
    // ...in the first frame whose end reaches 5 s.
    int expected = 0;
    for (double g = 0; g < 5; g += 1.0 / fps) ++expected;
    EXPECT_EQ(framesRun, expected);
  }
}

TEST_F(TweenTest, DestroyedObjectsTweensEndSilently) {
  Obj doomed = make("doomed"), other = make("other");
  tweens().moveX(doomed, 5, 1).onComplete(nullptr, stamp("doomed"));
  tweens().timer(doomed, 2).onComplete(nullptr, stamp("doomed timer"));
  tweens().moveX(other, 5, 1).onComplete(nullptr, stamp("other"));
  runFor(0.25, 8);
  world().destroy(doomed);
  runFor(0.125, 8);
  EXPECT_EQ(tweens().activeCount(), 1u);
  EXPECT_EQ(timeline().pendingCount(), 1u);  // the destroyed object's completions are gone
  runFor(2, 8);
  EXPECT_EQ(order(), std::vector<std::string>{"other"});

  // Starting on a destroyed object gives a handle that does nothing.
  rt::TweenHandle h = tweens().move(doomed, {1, 1, 1}, 1);
  h.delay(1).onComplete(nullptr, stamp("never"));
  EXPECT_TRUE(h.id().isNone());
  EXPECT_EQ(tweens().activeCount(), 0u);
}

// The value still arrives when the owner has gone; only its callback is skipped.
TEST_F(TweenTest, CallbackIsSkippedWhenItsOwnerIsGone) {
  Obj host = make("host"), item = make("item"), keeper = make("keeper");
  gametime::Stamper* goner = stamper(host, "goner");
  gametime::Stamper* stays = stamper(keeper, "stays");
  tweens().moveX(item, 3, 1).onComplete(goner, stamp("goner's"));
  tweens().moveY(item, 3, 1).onComplete(stays, stamp("stays'"));
  runFor(0.25, 8);
  world().removeComponent(goner);
  runFor(1, 8);
  EXPECT_EQ(order(), std::vector<std::string>{"stays'"});
  EXPECT_EQ(item.position().x, 3);
}

// A later-started tween on the same value writes last, every frame.
TEST_F(TweenTest, LaterTweenOnTheSameValueWins) {
  Obj o = make("o");
  tweens().moveX(o, 10, 2);
  tweens().moveX(o, -4, 1);
  runFor(0.5, 8);
  EXPECT_NEAR(o.position().x, -3, 1e-5f);
}

// More tweens on one object than its list keeps inline, then fewer again as they end: the
// latest still writes last, completions come by instant, and a kill ends the rest silently.
TEST_F(TweenTest, ManyTweensOnOneObjectKeepTheirStartOrder) {
  Obj o = make("o");
  for (int i = 0; i < 9; ++i) tweens().moveX(o, 10.0f + i, 1 + kEighth * i).onComplete(nullptr, stamp(std::to_string(i)));
  runFor(0.5, 8);
  EXPECT_NEAR(o.position().x, 18 * rt::easeOut(0.25f), 1e-4f);  // the last one, a quarter of its 2 s
  runFor(1.0, 8);  // to 1.5 s
  EXPECT_EQ(order(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  for (size_t i = 0; i < calls().size(); ++i) EXPECT_DOUBLE_EQ(calls()[i].at, 1 + kEighth * static_cast<double>(i));
  EXPECT_NEAR(o.position().x, 18 * rt::easeOut(0.75f), 1e-4f);
  EXPECT_EQ(tweens().activeCount(), 4u);
  tweens().kill(o);
  runFor(2, 8);
  EXPECT_EQ(calls().size(), 5u);
  EXPECT_EQ(tweens().activeCount(), 0u);
}

}  // namespace

// What callbacks see between instants, against a run in which every instant brings every tween
// along: a world-space tween of a child (its value depends on its parent's) is one such, so
// the twin run keeps one going on an object nothing else reads. A seeded field of objects,
// some under a tweened parent, gets every kind of tween, delays, kills and chains; each
// callback and delayed call looks at a few objects and starts more. Both runs must see
// exactly the same values at every step and end exactly alike.
namespace {
// `count` objects, every `underEvery`th under the parent; with `busy`, each also runs a long
// scale tween from the start, so there are enough tweens for the service to keep them by
// object rather than by start (a whole pass takes them in start order while a world-space tween
// runs under a parent).
void twinRuns(int count, int underEvery, bool busy) {
  struct Run {
    rt::Engine engine;
    std::vector<Obj> objs;
    std::vector<std::string> seen;
    uint32_t seed = 12345;
    uint32_t next() {
      seed = seed * 1664525u + 1013904223u;
      return seed >> 8;
    }
    float unit() { return static_cast<float>(next() % 10000) / 10000.0f; }
    void look() {
      for (int k = 0; k < 3; ++k) {
        const Obj o = objs[next() % objs.size()];
        const Vec3 p = o.position(), s = o.localScale();
        const Color c = o.color();
        char line[200];
        std::snprintf(line, sizeof line, "%.9g %s %a %a %a %a %a %a %a", engine.timeline().now(), o.name().c_str(),
                      p.x, p.y, p.z, o.rotation(), s.x, c.r, c.a);
        seen.push_back(line);
      }
    }
    void act(int depth) {
      look();
      const Obj o = objs[next() % objs.size()];
      const double seconds = 0.02 + unit() * 0.4;
      const uint32_t kind = next() % 9;
      rt::TweenService& t = engine.tweens();
      rt::TweenHandle h;
      switch (kind) {
        case 0: h = t.move(o, {unit() * 4, unit() * 4, 0}, seconds); break;
        case 1: h = t.moveX(o, unit() * 4, seconds); break;
        case 2: h = t.moveY(o, unit() * 4, seconds); break;
        case 3: h = t.moveLocal(o, {unit(), unit(), 0}, seconds); break;
        case 4: h = t.rotate(o, unit() * 720 - 360, seconds); break;
        case 5: h = t.scale(o, 0.5f + unit(), seconds); break;
        case 6: h = t.color(o, {unit(), unit(), unit(), unit()}, seconds); break;
        case 7: t.kill(o); break;
        default:
          engine.timeline().scheduleIn(unit() * 0.2, 0, [this, depth] { act(depth + 1); });
          break;
      }
      if (kind <= 6 && next() % 4 == 0) h.delay(unit() * 0.2);
      if (kind <= 6 && depth < 40) h.onComplete(nullptr, [this, depth] { act(depth + 1); });
    }
    Run(bool wholePasses, int count, int underEvery, bool busy) {
      engine.setRenderEnabled(false);
      rt::World& w = engine.world();
      const Obj parent = w.create("parent");
      for (int i = 0; i < count; ++i) {
        // Some under the parent: local tweens there need nothing of it, world ones do.
        Obj o = w.create("o" + std::to_string(i), i % underEvery == 0 ? parent : Obj{});
        o.setLocalPosition({static_cast<float>(i % 5), static_cast<float>(i / 5), 0});
        w.get(o.id())->sprite = rt::Sprite{};
        objs.push_back(o);
        if (busy) engine.tweens().scale(o, 0.5f + unit(), 0.3 + unit() * 3);
      }
      engine.tweens().move(parent, {3, -2, 0}, 2.5).onComplete(nullptr, [this] { look(); });
      if (wholePasses) {
        const Obj holder = w.create("holder");
        engine.tweens().move(w.create("held", holder), {1, 1, 0}, 1e6);
      }
      for (int i = 0; i < 12; ++i) act(0);
      for (int f = 0; f < 150; ++f) {
        engine.frame(1.0 / 60, {});
        if (f % 10 == 0) act(0);
        for (const Obj& o : objs) {
          const Vec3 p = o.localPosition();
          char line[120];
          std::snprintf(line, sizeof line, "frame %d %a %a %a", f, p.x, p.y, o.localRotation());
          seen.push_back(line);
        }
      }
    }
  };
  const Run lazy(false, count, underEvery, busy), whole(true, count, underEvery, busy);
  ASSERT_GT(lazy.seen.size(), 150u * count + 150);  // some hundred looks beside the frames
  ASSERT_EQ(lazy.seen.size(), whole.seen.size());
  for (size_t i = 0; i < lazy.seen.size(); ++i) ASSERT_EQ(lazy.seen[i], whole.seen[i]) << "at line " << i;
}
}  // namespace

TEST(TweenLag, CallbacksSeeWhatAWholePassAtEachInstantWouldShow) { twinRuns(9, 3, false); }

TEST(TweenLag, ManyTweensKeptByObjectEndAsAWholePassInStartOrderWould) { twinRuns(400, 50, true); }
