#include "app/script_player.h"

#include <cmath>

#include "app/build_names.h"
#include "app/targets.h"
#include "platform/engine.h"

namespace app {

namespace {

// Frame start times are multiples of 1/fps; a line at t = 0.1 must not miss the frame that
// starts at 6/60 by a rounding error.
constexpr double kTimeSlack = 1e-9;

}  // namespace

bool ScriptPlayer::checkNames(rt::Engine& engine, std::string& error) const {
  BuildNames names;
  names.gather(engine.assets());
  for (const ScriptEvent& ev : events_)
    for (const std::string* n : {&ev.name, &ev.to})
      if (!n->empty() && !names.holds(engine.registry(), *n)) {
        error = label_ + " line " + std::to_string(ev.line) + ": '" + *n + "' names nothing in any scene of the build";
        return false;
      }
  return true;
}

bool ScriptPlayer::step(rt::Engine& engine, double frameStart, rt::InputFrame& in, std::string& error) {
  touched_ = driver_.busy() || driver_.held();
  if (driver_.busy()) {
    driver_.apply(in);
    return true;
  }
  bool wrote = false;
  while (next_ < events_.size() && events_[next_].t <= frameStart + kTimeSlack) {
    const ScriptEvent& ev = events_[next_];
    using K = ScriptEvent::Kind;
    if (ev.kind == K::Key) {
      // One back key a frame, as the platform reports key-downs.
      if (in.backKey) break;
      in.backKey = true;
      ++next_;
      continue;
    }
    if (ev.kind == K::Move || ev.kind == K::Down || ev.kind == K::Up) {
      const auto edge = ev.kind == K::Down ? PointerDriver::Edge::Down
                        : ev.kind == K::Up ? PointerDriver::Edge::Up
                                           : PointerDriver::Edge::None;
      // A press or release gets a frame of its own, after the moves before it.
      if (in.pointerDown || in.pointerUp) break;
      driver_.set(engine.worldToScreen(ev.point), edge, in);
      wrote = touched_ = true;
      ++next_;
      continue;
    }
    // Tap and drag: resolve now, then play the gesture from this frame on.
    if (in.pointerDown || in.pointerUp) break;
    auto resolve = [&](const std::string& name, rt::Obj& o) {
      o = resolveName(engine, name, error);
      if (!o) error = label_ + " line " + std::to_string(ev.line) + ": " + error;
      return static_cast<bool>(o);
    };
    rt::Obj a, b;
    if (!resolve(ev.name, a)) return false;
    if (ev.kind == K::Drag && !resolve(ev.to, b)) return false;
    rt::Engine* e = &engine;
    if (!pressPoint(engine, a)) {
      error = label_ + " line " + std::to_string(ev.line) + ": '" + ev.name + "' has no place on screen";
      return false;
    }
    ScreenPoint from = [e, a] { return pressPoint(*e, a); };
    if (ev.kind == K::Tap) {
      driver_.queueTap(from);
    } else {
      const int frames = static_cast<int>(std::lround(ev.seconds * fps_));  // bounded by the parser
      driver_.queueDrag(from, [e, b] { return pressPoint(*e, b); }, frames);
    }
    ++next_;
    driver_.apply(in);
    touched_ = true;
    return true;
  }
  if (!wrote) driver_.apply(in);
  return true;
}

}  // namespace app
