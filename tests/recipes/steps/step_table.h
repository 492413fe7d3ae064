// What the player sees and hears at each step of a recipe, as a table checked against the trace
// of the bot playing it. A row names a trigger (the n-th call of a method on the trace) and what
// must follow it after a delay: a sound on a channel, the drag lock, an object shown or hidden,
// a call, a debug line, an item's pose, a layer's growth, or silence. Objects are named by world
// path or by a stage's wiring ("seq1:onion", "seq1:particles[3]"), so scene rework leaves the rows
// alone. The values are the recipe's own design values, written out here, never read from the game.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "platform/scene/reflection.h"
#include "shell/shell_fixture.h"

namespace steptable {

using nlohmann::json;

// A frame, plus the three decimals of the trace stamps.
inline constexpr double kTol = 1.0 / 60.0 + 0.0015;
// World units an item may stand off its pose in that frame.
inline constexpr float kPoseTol = 0.03f;

struct Trigger {
  Trigger(std::string m, std::string o = "", int n = 0) : method(std::move(m)), obj(std::move(o)), nth(n) {}
  std::string method;
  std::string obj;  // the receiver's path; empty: any
  int nth;          // which such call, from 0
};

struct Row {
  std::string step;  // what the player does or sees, for the failure message
  Trigger at;
  double delay = 0;
  enum class Kind { Event, Quiet, Pose, Growth } kind = Kind::Event;
  json want;  // Event / Quiet: the fields an event must have; Pose / Growth: the object
  // Growth: `delay` is the start delay from the pour pose.
  float z = 0, x = 0, y = 0;  // Pose: rotation about z (NaN: any) and world position
  double from = 0;            // Quiet: start of the silent window
};

inline constexpr float kAnyTurn = std::numeric_limits<float>::quiet_NaN();

// Expectations, to be placed with `at`.
inline json sound(const std::string& ch, const std::string& op, const std::string& clip) {
  return {{"ev", "sound"}, {"ch", ch}, {"op", op}, {"clip", clip}};
}
inline json effect(const std::string& clip) { return sound("effect", "play", clip); }
inline json loopOn(const std::string& clip, const std::string& ch = "loop") { return sound(ch, "play", clip); }
inline json loopOff(const std::string& clip, const std::string& ch = "loop") { return sound(ch, "stop", clip); }
inline json lock(bool on) { return {{"ev", "flag"}, {"name", "ForDrag"}, {"v", on}}; }
inline json shown(const std::string& obj, bool v) { return {{"ev", "active"}, {"obj", obj}, {"v", v}}; }
inline json call(const std::string& method) { return {{"ev", "call"}, {"method", method}}; }
inline json logLine(const std::string& text) { return {{"ev", "log"}, {"text", text}}; }

class Table {
 public:
  std::vector<Row> rows;

  // `want` happens `delay` s after the trigger.
  Table& at(const std::string& step, Trigger t, double delay, json want) {
    rows.push_back({step, std::move(t), delay, Row::Kind::Event, std::move(want), 0, 0, 0, 0});
    return *this;
  }
  // Nothing like `want` happens from `from` to `until` s after the trigger.
  Table& quiet(const std::string& step, Trigger t, double from, double until, json want) {
    Row r{step, std::move(t), until, Row::Kind::Quiet, std::move(want), 0, 0, 0, 0};
    r.from = from;
    rows.push_back(std::move(r));
    return *this;
  }
  // `item` stands at rotation z and world (x, y) `delay` s after the trigger.
  Table& pose(const std::string& step, Trigger t, double delay, const std::string& item, float z, float x, float y) {
    Row r{step, std::move(t), delay, Row::Kind::Pose, item, 0, 0, 0, 0};
    r.z = z, r.x = x, r.y = y;
    rows.push_back(std::move(r));
    return *this;
  }

  // The layer of a pour dropped at the trigger grows to 0.98 over 2.2 s from the pour pose on,
  // after `startDelay` s (the first `startDelay` s it stays as it was).
  Table& growth(const std::string& step, Trigger t, const std::string& layer, double startDelay) {
    Row r{step, std::move(t), startDelay, Row::Kind::Growth, layer, 0, 0, 0, 0};
    rows.push_back(std::move(r));
    return *this;
  }

  // One pour of the shared pour chain, named by the stage's own fields: the approach (with or
  // without `mov`) to the pour pose in 1 s, the pour layer growing to 0.98 over 2.2 s (after
  // 0.4 s, or at once), the loop clip from 1 s to the end of the hold, the pour effect put away
  // at the return, the back sound (or none) and the drag lock cleared when the item is home 1 s
  // later.
  struct Pour {
    std::string entry, stage, item;  // entry method, stage object, the item's field on the stage
    int n;                           // pour number
    float z, x, y;
    std::string loop;  // loop clip from the entry's 1 s timer; empty: none
    std::string back;  // settle sound; empty: silent
  };
  struct PourStyle {
    bool mov = true;
    double hold = 2.2;
    double growthDelay = 0.4;
    std::string layers = "layer3";  // the stage's field of pour layers, by pour number
    std::string fx, layer;          // a short chain's own effect and layer (pour number -1)
  };
  Table& pour(const Pour& p, const PourStyle& style, bool unlocks = true) {
    const Trigger t{p.entry, p.stage};
    const std::string s = p.entry + " (" + p.item + "): ";
    const std::string n = "[" + std::to_string(p.n) + "]";
    const std::string fx = p.stage + ":" + (p.n < 0 ? style.fx : "particles" + n);
    const std::string layer = p.stage + ":" + (p.n < 0 ? style.layer : style.layers + n);
    const double back = 1 + style.hold + 1;
    at(s + "the lock is set at the drop", t, 0, lock(true));
    if (style.mov) at(s + "mov on the approach", t, 0, effect("mov"));
    else quiet(s + "no mov on the approach", t, 0, 0.5, effect("mov"));
    pose(s + "at its pour pose after the 1 s approach", t, 1, p.stage + ":" + p.item, p.z, p.x, p.y);
    growth(s + "its layer grows", t, layer, style.growthDelay);
    if (!p.loop.empty()) {
      at(s + "its loop starts at the pour pose", t, 1, loopOn(p.loop));
      at(s + "its loop stops with the hold", t, 1 + style.hold, loopOff(p.loop));
    }
    at(s + "its pour effect goes with the hold", t, 1 + style.hold, shown(fx, false));
    if (!p.back.empty()) {
      at(s + "back sound when home", t, back, effect(p.back));
    } else {
      // From the return on: sounds of the pour animation itself are the scene's.
      quiet(s + "no back sound", t, 1 + style.hold + kTol, back + kTol, effect("back"));
      quiet(s + "no back2 sound", t, 1 + style.hold + kTol, back + kTol, effect("back2"));
    }
    if (unlocks) at(s + "the next item is free when this one is home", t, back, lock(false));
    return *this;
  }
};

// Plays the recipe scene with the bot to its end, with the trace kept and the poses that rows ask
// for sampled every frame, then checks every row.
class Playthrough : public shelltest::Shell {
 public:
  explicit Playthrough(int scene) {
    std::vector<rt::LoadError> errs;
    ok_ = engine.loadSceneNow(scene, &errs);
    for (const auto& e : errs) loadText_ += e.text() + "\n";
  }

  // An object by world path, or as STAGE:field or STAGE:field[n], a stage component's wiring.
  rt::Obj resolve(const std::string& ref) {
    const size_t colon = ref.find(':');
    if (colon == std::string::npos)
      return ref.find('/') == std::string::npos ? world().find(ref) : world().findPath(ref);
    rt::Obj stage = resolve(ref.substr(0, colon));
    std::string field = ref.substr(colon + 1);
    int index = -1;
    if (const size_t b = field.find('['); b != std::string::npos) {
      index = std::stoi(field.substr(b + 1));
      field.resize(b);
    }
    if (!stage.valid()) return {};
    for (rt::Component* c : stage.components()) {
      const rt::FieldInfo* f = c->type() ? c->type()->field(field) : nullptr;
      if (!f) continue;
      if (f->kind == rt::FieldKind::Object && index < 0) return *static_cast<rt::Obj*>(f->address(*c));
      if (f->kind == rt::FieldKind::ObjectList && index >= 0) {
        const auto& list = *static_cast<std::vector<rt::Obj>*>(f->address(*c));
        return index < static_cast<int>(list.size()) ? list[index] : rt::Obj{};
      }
    }
    return {};
  }

  void play(const Table& table, double maxSeconds = 400) {
    ASSERT_TRUE(ok_) << loadText_;
    std::map<std::string, rt::Obj> items;
    for (const Row& r : table.rows)
      if (r.kind == Row::Kind::Pose || r.kind == Row::Kind::Growth) items[r.want.get<std::string>()] = {};
      else if (r.want.contains("obj")) paths_[r.want["obj"].get<std::string>()];
    app::Autoplay bot(engine, 60);
    for (int k = 0; !bot.done() && k < static_cast<int>(maxSeconds * 60); ++k) {
      rt::InputFrame in;
      bot.step(in);
      ASSERT_FALSE(bot.failed()) << bot.failure();
      engine.frame(kDt, in);
      const double clock = engine.unscaledTime();  // the end of this frame
      for (auto& [ref, path] : paths_)
        if (path.empty())
          if (rt::Obj o = resolve(ref); o.valid()) path = o.path();
      for (auto& [path, o] : items) {
        if (!o.valid()) o = resolve(path);
        if (o.valid())
          samples_[path].push_back({clock, o.rotation(), o.position().x, o.position().y, o.localScale().x});
      }
    }
    EXPECT_TRUE(bot.done()) << "the bot did not finish the recipe";
    for (const Row& r : table.rows) check(r);
  }

 private:
  struct Sample { double t; float z, x, y, scale; };
  // The first frame that ends at or after `t`.
  const Sample* sampleAt(const std::string& path, double t) {
    for (const Sample& s : samples_[path])
      if (s.t >= t - 1e-6) return &s;
    return nullptr;
  }

  std::optional<double> triggerTime(const Trigger& t) {
    int n = t.nth;
    for (const json& e : engine.trace().lines())
      if (e.value("ev", "") == "call" && e.value("method", "") == t.method &&
          (t.obj.empty() || e.value("obj", "") == t.obj) && !e.contains("missing") && n-- == 0)
        return e.value("t", 0.0);
    return std::nullopt;
  }
  static bool matches(const json& e, const json& want) {
    for (auto it = want.begin(); it != want.end(); ++it)
      if (!e.contains(it.key()) || e[it.key()] != it.value()) return false;
    return true;
  }
  static float angleGap(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::abs(d);
  }

  void check(const Row& r) {
    const std::optional<double> t0 = triggerTime(r.at);
    if (!t0) {
      ADD_FAILURE() << r.step << ": " << r.at.method << " #" << r.at.nth << " was never called";
      return;
    }
    if (r.kind == Row::Kind::Pose) return checkPose(r, *t0);
    if (r.kind == Row::Kind::Growth) return checkGrowth(r, *t0);
    json want = r.want;
    if (want.contains("obj")) {
      const std::string& path = paths_[want["obj"].get<std::string>()];
      if (path.empty()) {
        ADD_FAILURE() << r.step << ": no object " << want["obj"];
        return;
      }
      want["obj"] = path;
    }
    // The nearest event of that kind, for the message when it is not where the row wants it.
    std::optional<double> nearest;
    for (const json& e : engine.trace().lines()) {
      if (!matches(e, want)) continue;
      const double d = e.value("t", 0.0) - *t0;
      if (r.kind == Row::Kind::Quiet) {
        if (d >= r.from - 1e-9 && d <= r.delay)
          ADD_FAILURE() << r.step << ": " << want.dump() << " " << d << " s after " << r.at.method;
        continue;
      }
      if (!nearest || std::abs(d - r.delay) < std::abs(*nearest - r.delay)) nearest = d;
    }
    if (r.kind == Row::Kind::Quiet) return;
    if (!nearest)
      ADD_FAILURE() << r.step << ": no " << want.dump() << " after " << r.at.method;
    else if (std::abs(*nearest - r.delay) > kTol)
      ADD_FAILURE() << r.step << ": " << want.dump() << " wanted " << r.delay << " s after " << r.at.method
                    << ", nearest at " << *nearest << " s";
  }
  void checkPose(const Row& r, double t0) {
    const std::string path = r.want.get<std::string>();
    // The first frame that ends at or after the instant: the tween that ends there has ended,
    // and what starts there (a stir's animation) has moved it a frame's worth at most.
    for (const Sample& s : samples_[path]) {
      if (s.t < t0 + r.delay - 1e-6) continue;
      if (!std::isnan(r.z)) {
        EXPECT_LT(angleGap(s.z, r.z), 0.5f) << r.step << ": " << path << " turned to " << s.z << ", wanted " << r.z;
      }
      EXPECT_LT(std::hypot(s.x - r.x, s.y - r.y), kPoseTol)
          << r.step << ": " << path << " at (" << s.x << ", " << s.y << "), wanted (" << r.x << ", " << r.y << ")";
      return;
    }
    ADD_FAILURE() << r.step << ": " << path << " not seen after " << r.at.method;
  }

  void checkGrowth(const Row& r, double t0) {
    const std::string path = r.want.get<std::string>();
    const Sample* poured = sampleAt(path, t0 + 1);
    const Sample* early = sampleAt(path, t0 + 1.4 - kTol);  // before a delayed growth starts
    const Sample* end = sampleAt(path, t0 + 1 + r.delay + 2.2);
    if (!poured || !early || !end) {
      ADD_FAILURE() << r.step << ": " << path << " not seen after " << r.at.method;
      return;
    }
    if (r.delay > 0)
      EXPECT_NEAR(early->scale, poured->scale, 1e-3) << r.step << ": " << path << " grew before its delay";
    else
      EXPECT_GT(early->scale, poured->scale + 0.01f) << r.step << ": " << path << " did not grow at once";
    EXPECT_NEAR(end->scale, 0.98f, 0.005f) << r.step << ": " << path << " at the end of its growth";
  }

  bool ok_ = false;
  std::string loadText_;
  std::map<std::string, std::vector<Sample>> samples_;
  std::map<std::string, std::string> paths_;  // object refs of the event rows, as the trace names them
};

}  // namespace steptable
