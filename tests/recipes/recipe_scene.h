// Test helper for a recipe scene: the real scene through the engine, played with the pointer
// as a player does (drag an item onto its target, tap a control), and the questions the tests
// ask about it (what responds, what was called and heard).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/targets.h"
#include "interaction/dragmain.h"
#include "interaction/knifedrag.h"
#include "platform/scene/parts/particles.h"
#include "platform/scene/parts/shape.h"
#include "shell/shell_fixture.h"

namespace recipetest {

class RecipeScene : public shelltest::Shell {
 public:
  explicit RecipeScene(int scene) { open(scene); }

  rt::Vec2 at(float x, float y) { return engine.worldToScreen({x, y}); }
  double now() const { return engine.gameTime(); }

  rt::Vec2 point(rt::Obj o) {
    auto p = app::pressPoint(engine, o);
    EXPECT_TRUE(p.has_value()) << o.path();
    return p.value_or(rt::Vec2{});
  }
  // A finger from one screen point to another over 30 frames, then up.
  void dragPoints(rt::Vec2 a, rt::Vec2 b) {
    press(a);
    for (int i = 1; i <= 30; ++i) hold(a + (b - a) * (static_cast<float>(i) / 30.0f));
    release(b);
  }
  // A finger from the item to the target, as a player drags it.
  void drag(const std::string& item, const std::string& target) {
    if (watchHints) checkDragHint(item);
    dragPoints(point(obj(item)), point(obj(target)));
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
  bool watchFingertips = false;  // also: a drag hint's fingertip rests on the item's shape
  std::vector<std::string> hintFaults;
  rt::Obj childNamed(rt::Obj o, const std::string& name) {
    for (int i = 0; i < o.childCount(); ++i)
      if (o.child(i).name() == name) return o.child(i);
    return {};
  }
  void checkDragHint(const std::string& item) {
    rt::Obj o = obj(item);
    rt::Obj hint;
    if (const dragmain* d = o.get<dragmain>()) hint = d->indi1;
    else if (const knifedrag* k = o.get<knifedrag>()) hint = k->indi1;
    else return;  // the dish of the butter piece, say: not what the player drags
    // A hint shared with tap controls wears its drag look as a child.
    if (rt::Obj look = childNamed(hint, "drag"); look.valid() && look.activeSelf()) hint = look;
    if (!hint.valid() || !hint.activeInHierarchy())
      hintFaults.push_back(item + ": no hint shown");
    else if (!childNamed(hint, "trail").valid() || childNamed(hint, "ring").valid())
      hintFaults.push_back(item + ": " + hint.path() + " does not look like a drag hint");
    else if (watchFingertips && !fingertipOn(hint, o))
      hintFaults.push_back(item + ": the fingertip of " + hint.path() + " is not on it");
  }
  // Whether the hint's fingertip (its child "tip") lies on the object's shape.
  bool fingertipOn(rt::Obj hint, rt::Obj o) {
    if (!o.shape()) return true;
    const rt::Vec3 tip = childNamed(hint, "tip").position();
    return rt::outlineContains(rt::shapeOutline(*o.shape(), o.worldMatrix()), {tip.x, tip.y});
  }
  void checkTapHint(const std::string& control) {
    rt::Obj c = obj(control);
    if (!c.shape()) return;
    for (rt::Obj o : world().all()) {
      if (!o.activeInHierarchy() || !childNamed(o, "ring").valid()) continue;
      if (fingertipOn(o, c)) return;
    }
    hintFaults.push_back(control + ": no tap hint rests on it");
  }
  // Steps until `done` holds; false after `seconds`. `onWait` runs after each of its frames.
  std::function<void()> onWait;
  bool waitFor(const std::function<bool()>& done, double seconds = 15) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      step();
      if (onWait) onWait();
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
        if (t == "dragmain" || t == "knifedrag" || t == "turnoff" || t == "onshapes" || t == "onempoff" ||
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
  // Game time of the n-th call (from 0) of `method`, -1 when there was none.
  double callTime(const std::string& method, size_t n = 0) {
    for (const auto& e : events("call"))
      if (e.value("method", "") == method && n-- == 0) return e.value("t", -1.0);
    return -1;
  }
  // Drop an item and wait until the stage has armed something again.
  void pour(const std::string& item, const std::string& target, const std::string& next) {
    drag(item, target);
    ASSERT_TRUE(waitFor([&] { return armed(next) && lockFree(); })) << item << " then " << next;
  }
  // The pour effects ("fx_..." children of `group`) with a live drop that misses `target`: below
  // its shape's top edge but beside it, or below its bottom edge (fallen through), or below
  // `floor` (past the contents, over the front wall of a bowl whose shape takes the whole bowl).
  void collectPourFaults(const std::string& group, const std::string& target, std::set<std::string>& faults,
                         float floor = -1e9f) {
    rt::Obj t = obj(target);
    const auto outline = rt::shapeOutline(*t.shape(), t.worldMatrix());
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (rt::Vec2 p : outline) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    rt::Obj g = obj(group);
    for (int i = 0; i < g.childCount(); ++i) {
      rt::Obj fx = g.child(i);
      if (!fx.particles() || fx.name().rfind("fx_", 0) != 0) continue;
      for (const rt::Particle& p : fx.particles()->live)
        if ((p.pos.y < y1 && (p.pos.x < x0 || p.pos.x > x1)) || p.pos.y < std::max(y0, floor))
          faults.insert(fx.path());
    }
  }
  // Of `items` (paths), those whose pour animation stopped off its rest: tinted or resized past
  // what a frame either way of the beat's end leaves.
  std::vector<std::string> offRest(const std::vector<std::string>& items) {
    std::vector<std::string> off;
    for (const std::string& p : items) {
      rt::Obj o = obj(p);
      const rt::Color c = o.sprite()->color;
      if (c.r < 0.97f || c.g < 0.97f || c.b < 0.97f || std::abs(o.localScale().x - 1.0f) > 0.02f)
        off.push_back(p);
    }
    return off;
  }
  // Six taps on the dish inside the bite rectangle around (0, y).
  void eat(float y) {
    for (int i = 0; i < 6; ++i) {
      tap(at(-1.0f + 0.4f * static_cast<float>(i), y));
      step(5);
    }
  }
};

}  // namespace recipetest
