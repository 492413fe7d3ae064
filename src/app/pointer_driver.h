// Pointer driver: the single synthetic pointer that the script and the bot move. Gestures are
// queued as one step per frame, so a press always lands in a frame of its own and a tap's
// release comes one frame after its press, as a finger would give them.
#pragma once
#include <deque>
#include <functional>
#include <optional>

#include "platform/input/input_frame.h"
#include "platform/base/math.h"

namespace app {

// Where the pointer should be this frame, in design-space screen pixels; nullopt keeps it.
using ScreenPoint = std::function<std::optional<rt::Vec2>()>;

class PointerDriver {
 public:
  enum class Edge { None, Down, Up };
  struct Step {
    Edge edge = Edge::None;
    ScreenPoint at;  // empty: stay where the pointer is
  };

  void queue(Step s) { steps_.push_back(std::move(s)); }
  // Press at `at`, let go one frame later.
  void queueTap(ScreenPoint at);
  // Press at `from`, glide to `to` over `frames` frames (re-read every frame, so a moving
  // target is followed), let go a frame after arriving.
  void queueDrag(ScreenPoint from, ScreenPoint to, int frames);
  bool busy() const { return !steps_.empty(); }
  void clear() { steps_.clear(); }

  // Run one queued step, if any, and write the pointer into `in`. Returns the edge it made.
  Edge apply(rt::InputFrame& in);
  // Set the pointer directly (script down/move/up).
  void set(rt::Vec2 screen, Edge edge, rt::InputFrame& in);

  bool held() const { return held_; }
  rt::Vec2 position() const { return pos_; }

 private:
  void write(Edge edge, rt::InputFrame& in);
  std::deque<Step> steps_;
  rt::Vec2 pos_;
  bool held_ = false;
};

}  // namespace app
