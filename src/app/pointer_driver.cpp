/*
 * Turns gestures into pointer input frame by frame. queueTap and queueDrag append steps, apply
 * takes one off per call, and write copies the kept position and held flag into the frame. set
 * skips the queue but shares that state.
 */
#include "app/pointer_driver.h"

#include <algorithm>
#include <memory>

namespace app {

void PointerDriver::queueTap(ScreenPoint at) {
  queue({Edge::Down, at});
  queue({Edge::Up, at});
}

void PointerDriver::queueDrag(ScreenPoint from, ScreenPoint to, int frames) {
  frames = std::max(1, frames);
  // The start is captured at the press, so the glide runs from where the finger went down.
  auto start = std::make_shared<std::optional<rt::Vec2>>();
  queue({Edge::Down, [from, start] {
           *start = from();
           return *start;
         }});
  // With 4 frames the steps land at 1/4, 2/4, 3/4 and 4/4 of the way. If the target has no place
  // this frame, the pointer stays put.
  for (int i = 1; i <= frames; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(frames);
    queue({Edge::None, [to, start, k]() -> std::optional<rt::Vec2> {
             auto end = to();
             if (!end) return std::nullopt;
             if (!*start) return end;
             return **start + (*end - **start) * k;
           }});
  }
  queue({Edge::Up, to});
}

PointerDriver::Edge PointerDriver::apply(rt::InputFrame& in) {
  if (steps_.empty()) {
    write(Edge::None, in);
    return Edge::None;
  }
  Step s = std::move(steps_.front());
  steps_.pop_front();
  if (s.at)
    if (auto p = s.at()) pos_ = *p;
  write(s.edge, in);
  return s.edge;
}

void PointerDriver::set(rt::Vec2 screen, Edge edge, rt::InputFrame& in) {
  pos_ = screen;
  write(edge, in);
}

void PointerDriver::write(Edge edge, rt::InputFrame& in) {
  if (edge == Edge::Down) held_ = true;
  if (edge == Edge::Up) held_ = false;
  in.pointer = pos_;
  in.pointerHeld = held_;
  // Or-ing keeps an edge already written into this frame.
  in.pointerDown = in.pointerDown || edge == Edge::Down;
  in.pointerUp = in.pointerUp || edge == Edge::Up;
}

}  // namespace app
