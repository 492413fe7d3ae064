// Shared by the tween, timeline, animator and particle tests: a bare engine stepped at any
// fixed frame rate, and a component that stamps each by-name call with its game-time instant.
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace gametime {

struct Call {
  std::string what;
  double at;
};

// Every stamp of every Stamper and of the tests' own callbacks, in the order they ran.
inline std::vector<Call>& calls() {
  static std::vector<Call> log;
  return log;
}

class Stamper : public rt::Component {
 public:
  static void describe(rt::TypeBuilder<Stamper>& b) {
    b.field("label", &Stamper::label).method("Ping", &Stamper::Ping).method("Pong", &Stamper::Pong);
  }
  std::string label;

 private:
  void Ping() { calls().push_back({label + ":Ping", engine().timeline().now()}); }
  void Pong() { calls().push_back({label + ":Pong", engine().timeline().now()}); }
};

class GameTimeTest : public ::testing::Test {
 protected:
  GameTimeTest() {
    engine.registry().add<Stamper>("Stamper");
    engine.setRenderEnabled(false);
    calls().clear();
  }

  rt::World& world() { return engine.world(); }
  rt::TweenService& tweens() { return engine.tweens(); }
  rt::Timeline& timeline() { return engine.timeline(); }
  rt::GameObject& obj(rt::Obj o) { return *world().get(o.id()); }

  rt::Obj make(const std::string& name, rt::Vec3 pos = {}, rt::Obj parent = {}) {
    rt::Obj o = world().create(name, parent);
    o.setLocalPosition(pos);
    return o;
  }
  Stamper* stamper(rt::Obj o, const std::string& label) {
    auto* s = static_cast<Stamper*>(
        world().addComponent(o, std::make_unique<Stamper>(), engine.registry().find("Stamper")));
    s->label = label;
    return s;
  }
  // A callback that stamps `what` at its instant.
  std::function<void()> stamp(const std::string& what) {
    return [this, what] { calls().push_back({what, timeline().now()}); };
  }
  std::vector<std::string> order() const {
    std::vector<std::string> out;
    for (const Call& c : calls()) out.push_back(c.what);
    return out;
  }

  void frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine.frame(dt, rt::InputFrame{});
  }
  // Whole frames at `fps` until game time reaches `seconds` (within rounding of the sum).
  void runFor(double seconds, double fps) {
    frames(static_cast<int>(std::ceil(seconds * fps - 1e-6)), 1.0 / fps);
  }

  rt::Engine engine;
};

}  // namespace gametime
