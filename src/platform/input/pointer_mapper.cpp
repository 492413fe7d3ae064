/*
 * Queues mouse and finger events in arrival order, converted to design space, and hands them out
 * frame by frame. source_ lets one device hold the pointer at a time, so queued downs and ups
 * alternate. takeFrame applies them on top of the last frame, kept in state_.
 */
#include "platform/input/pointer_mapper.h"

namespace rt {

void PointerMapper::push(Kind kind, Vec2 design) {
  // Motion between presses only needs its latest position; keeps the queue short in a stall.
  if (kind == Kind::Move && !pending_.empty() && pending_.back().kind == Kind::Move) {
    // Only a move at the tail is replaced, so press edges keep their own positions.
    pending_.back().pos = design;
    return;
  }
  pending_.push_back({kind, design});
}

void PointerMapper::mouseMove(Vec2 p) {
  if (source_ == Source::Finger) return;
  push(Kind::Move, box_.windowToDesign(p));
}

void PointerMapper::mouseDown(Vec2 p) {
  if (source_ != Source::None) return;
  source_ = Source::Mouse;
  push(Kind::Down, box_.windowToDesign(p));
}

void PointerMapper::mouseUp(Vec2 p) {
  if (source_ != Source::Mouse) return;
  source_ = Source::None;
  push(Kind::Up, box_.windowToDesign(p));
}

void PointerMapper::fingerDown(int64_t finger, Vec2 n) {
  if (source_ != Source::None) return;
  source_ = Source::Finger;
  finger_ = finger;
  push(Kind::Down, box_.normalizedToDesign(n));
}

void PointerMapper::fingerMove(int64_t finger, Vec2 n) {
  if (source_ != Source::Finger || finger != finger_) return;
  push(Kind::Move, box_.normalizedToDesign(n));
}

void PointerMapper::fingerUp(int64_t finger, Vec2 n) {
  if (source_ != Source::Finger || finger != finger_) return;
  source_ = Source::None;
  push(Kind::Up, box_.normalizedToDesign(n));
}

void PointerMapper::release() {
  if (source_ == Source::None) return;
  source_ = Source::None;
  // A release brings no position, so it takes the newest one known: the queue's tail, else the
  // last frame's.
  push(Kind::Up, pending_.empty() ? state_.pointer : pending_.back().pos);
}

InputFrame PointerMapper::takeFrame() {
  InputFrame f;
  f.pointer = state_.pointer;
  f.pointerHeld = state_.pointerHeld;
  bool edge = false;
  while (!pending_.empty()) {
    const Event e = pending_.front();
    if (e.kind != Kind::Move) {
      // Moves behind it wait too: Down, Move, Up, Move gives a held frame from the first two, then
      // an up frame from the rest.
      if (edge) break;  // the second press edge waits for the next frame
      edge = true;
      f.pointerDown = e.kind == Kind::Down;
      f.pointerUp = e.kind == Kind::Up;
      f.pointerHeld = f.pointerDown;
    }
    f.pointer = e.pos;
    pending_.pop_front();
  }
  f.backKey = back_;
  back_ = false;
  state_ = f;
  return f;
}

}  // namespace rt
