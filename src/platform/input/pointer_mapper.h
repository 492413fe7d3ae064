// Pointer mapper: turns the back end's mouse, finger and key events into one InputFrame per
// frame. The game has a single pointer: the mouse, or with touch the first finger down; a
// second finger is ignored until the first is lifted. No SDL here, so any back end can use it.
#pragma once
#include <cstdint>
#include <deque>

#include "platform/input/input_frame.h"
#include "platform/base/letterbox.h"

namespace rt {

class PointerMapper {
 public:
  // Where the design space sits in the window; positions of later events map through it.
  void setLetterbox(const Letterbox& box) { box_ = box; }

  // Mouse in window points; only the primary button is meant to be passed in.
  void mouseMove(Vec2 windowPoint);
  void mouseDown(Vec2 windowPoint);
  void mouseUp(Vec2 windowPoint);
  // Fingers in normalised window coordinates (0..1), told apart by id.
  void fingerDown(int64_t finger, Vec2 normalized);
  void fingerMove(int64_t finger, Vec2 normalized);
  void fingerUp(int64_t finger, Vec2 normalized);
  void backKey() { back_ = true; }
  // The window lost focus or went to the background: a held pointer lets go, since its
  // release may never reach us.
  void release();

  // The input of the frame about to run. At most one press edge (down or up) per frame: a tap
  // that went down and up between two frames reports its down now and its up next frame, so
  // the game always sees the press.
  InputFrame takeFrame();
  bool held() const { return source_ != Source::None; }

 private:
  enum class Source { None, Mouse, Finger };
  enum class Kind { Move, Down, Up };
  struct Event { Kind kind; Vec2 pos; };

  void push(Kind kind, Vec2 design);

  Letterbox box_;
  Source source_ = Source::None;  // who holds the pointer, as of the latest event
  int64_t finger_ = 0;
  std::deque<Event> pending_;
  InputFrame state_;               // as of the last frame taken
  bool back_ = false;
};

}  // namespace rt
