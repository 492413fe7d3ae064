// Test helper for the empanadas recipe: the real scene opened through the engine, with a
// player's drags and taps, waits on what the stage arms, and each stage played to its end.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "app/targets.h"
#include "interaction/dragmain.h"
#include "platform/audio_source.h"
#include "platform/shape.h"
#include "shell/shell_fixture.h"

namespace empanadastest {

using shelltest::Shell;


constexpr int kEmpanadas = 2;

struct Kitchen : Shell {
  Kitchen() { open(kEmpanadas); }

  rt::Vec2 at(float x, float y) { return engine.worldToScreen({x, y}); }
  double now() const { return engine.gameTime(); }

  rt::Vec2 point(rt::Obj o) {
    auto p = app::pressPoint(engine, o);
    EXPECT_TRUE(p.has_value()) << o.path();
    return p.value_or(rt::Vec2{});
  }
  // A finger from the item to the target, as a player drags it.
  void drag(const std::string& item, const std::string& target) {
    if (watchHints) checkDragHint(item);
    const rt::Vec2 a = point(obj(item)), b = point(obj(target));
    press(a);
    for (int i = 1; i <= 30; ++i) hold(a + (b - a) * (static_cast<float>(i) / 30.0f));
    release(b);
  }
  void tapOn(const std::string& path) {
    if (watchHints) checkTapHint(path);
    tap(point(obj(path)));
  }

  // With `watchHints` set, every drag and tap first checks the hint the player sees: an armed
  // item's resting hint shows the drag look (the dashed trail), and a tap control has a hint
  // with the tap look (the ring) whose fingertip rests on the control's shape. What is wrong
  // goes to `hintFaults`.
  bool watchHints = false;
  std::vector<std::string> hintFaults;
  rt::Obj childNamed(rt::Obj o, const std::string& name) {
    for (int i = 0; i < o.childCount(); ++i)
      if (o.child(i).name() == name) return o.child(i);
    return {};
  }
  void checkDragHint(const std::string& item) {
    const dragmain* d = obj(item).get<dragmain>();
    if (!d) return;  // the dish of the butter piece, say: not what the player drags
    if (!d->indi1.valid() || !d->indi1.activeInHierarchy())
      hintFaults.push_back(item + ": no hint shown");
    else if (!childNamed(d->indi1, "trail").valid() || childNamed(d->indi1, "ring").valid())
      hintFaults.push_back(item + ": " + d->indi1.path() + " does not look like a drag hint");
  }
  void checkTapHint(const std::string& control) {
    rt::Obj c = obj(control);
    if (!c.shape()) return;
    const auto outline = rt::shapeOutline(*c.shape(), c.worldMatrix());
    for (rt::Obj o : world().all()) {
      if (!o.activeInHierarchy() || !childNamed(o, "ring").valid()) continue;
      const rt::Vec3 tip = childNamed(o, "tip").position();
      if (rt::outlineContains(outline, {tip.x, tip.y})) return;
    }
    hintFaults.push_back(control + ": no tap hint rests on it");
  }
  // Steps until `done` holds; false after `seconds`.
  bool waitFor(const std::function<bool()>& done, double seconds = 15) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
  bool armed(const std::string& path) {
    rt::Obj o = obj(path);
    return o.activeInHierarchy() && o.shape() && o.shapeEnabled();
  }
  bool lockFree() { return !GameManager::Instance().ForDrag; }
  // The objects with an enabled shape and a draggable or tap component, as a player finds them.
  std::vector<std::string> responsive() {
    std::vector<std::string> out;
    for (rt::Obj o : world().all()) {
      if (!o.activeInHierarchy() || !o.shape() || !o.shapeEnabled()) continue;
      for (rt::Component* c : o.components()) {
        const std::string& t = c->type()->name;
        if (t == "dragmain" || t == "turnoff" || t == "onshapes" || t == "onempoff" ||
            t == "MyButton" || t == "eat") {
          out.push_back(o.path());
          break;
        }
      }
    }
    return out;
  }
  size_t sounds(const std::string& ch, const std::string& op, const std::string& clip = "") {
    size_t n = 0;
    for (const auto& e : events("sound"))
      if (e.value("ch", "") == ch && e.value("op", "") == op && (clip.empty() || e.value("clip", "") == clip))
        ++n;
    return n;
  }
  size_t calls(const std::string& method) {
    size_t n = 0;
    for (const auto& e : events("call")) n += e.value("method", "") == method;
    return n;
  }
  // Drop an item and wait until the stage has armed something again.
  void pour(const std::string& item, const std::string& target, const std::string& next) {
    drag(item, target);
    ASSERT_TRUE(waitFor([&] { return armed(next) && lockFree(); })) << item << " then " << next;
  }

  // Stage by stage with real input, each ending where the next can begin.
  void playFilling() {
    pourFilling();
    if (HasFatalFailure()) return;
    tapOn("col1/btnon");
    ASSERT_TRUE(waitFor([&] { return armed("col1/spoon") && lockFree(); }));
    drag("col1/spoon", "stove/pan");
    ASSERT_TRUE(waitFor([&] { return armed("col1/stoveoff"); }));
    tapOn("col1/stoveoff");
  }
  // The nine pours, up to the stove-on knob armed.
  void pourFilling() {
    ASSERT_TRUE(waitFor([&] { return armed("col1/oil"); }));
    const char* order[] = {"oil", "onion", "verm", "tomato", "mushroom", "sauce", "coriander", "salt"};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
      pour(std::string("col1/") + order[i], "stove/pan", std::string("col1/") + order[i + 1]);
    drag("col1/salt", "stove/pan");
    ASSERT_TRUE(waitFor([&] { return armed("col1/pepper"); }));
    drag("col1/pepper", "stove/pan");
    ASSERT_TRUE(waitFor([&] { return armed("col1/btnon"); }));
  }
  void playDough() {
    ASSERT_TRUE(waitFor([&] { return armed("col2/flour") && lockFree(); }));
    pour("col2/flour", "bowl", "col2/salt");
    pour("col2/salt", "bowl", "col2/butter/butter2");
    pour("col2/butter/butter2", "bowl", "col2/water");
    pour("col2/water", "bowl", "col2/spoon");
    drag("col2/spoon", "bowl");
  }
  void playShaping() {
    ASSERT_TRUE(waitFor([&] { return armed("col3/bailan") && lockFree(); }));
    pour("col3/bailan", "seq3/board", "col3/ring");
    pour("col3/ring", "seq3/board", "col3/ring");
    drag("col3/ring", "seq3/board");
    ASSERT_TRUE(waitFor([&] { return armed("seq3/empanadas1"); }));
    tapOn("seq3/empanadas1");
    ASSERT_TRUE(waitFor([&] { return armed("col3/masala1") && lockFree(); }));
    drag("col3/masala1", "seq3/board");
    ASSERT_TRUE(waitFor([&] { return armed("seq3/empshape/pressrig/pressemp"); }));
    tapOn("seq3/empshape/pressrig/pressemp");
    ASSERT_TRUE(waitFor([&] { return armed("seq3/shapecollider"); }));
    tapOn("seq3/shapecollider");
  }
  void playFrying() {
    brushPan();
    if (HasFatalFailure()) return;
    tapOn("seq4/knobtap");
    ASSERT_TRUE(waitFor([&] { return armed("stove/btnon2"); }));
    tapOn("stove/btnon2");
  }
  // The empanadas into the pan and the brush, up to the stove-on knob armed.
  void brushPan() {
    ASSERT_TRUE(waitFor([&] { return armed("seq4/emp1") && lockFree(); }));
    pour("seq4/emp1", "stove/pan", "seq4/brushrig/brush");
    drag("seq4/brushrig/brush", "stove/pan");
    ASSERT_TRUE(waitFor([&] { return armed("seq4/knobtap"); }));
  }
  // Where a shown sprite of that image sits; nullopt when none is shown.
  std::optional<rt::Vec3> shownAt(const std::string& image) {
    for (rt::Obj o : world().all())
      if (o.activeInHierarchy() && o.sprite() && o.sprite()->image == image) return o.position();
    return std::nullopt;
  }
  void reach(int stage) {
    if (stage > 1) { playFilling(); if (HasFatalFailure()) return; }
    if (stage > 2) { playDough(); if (HasFatalFailure()) return; }
    if (stage > 3) { playShaping(); if (HasFatalFailure()) return; }
  }
  static bool HasFatalFailure() { return testing::Test::HasFatalFailure(); }
};

}  // namespace empanadastest
