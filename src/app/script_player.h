// Script player: feeds a parsed script into the frames of a run. An event applies in the first
// frame whose start time is at or after its "t"; a tap or drag holds the pointer until its
// gesture is done, and later lines wait for it.
#pragma once
#include <string>
#include <vector>

#include "app/pointer_driver.h"
#include "app/script.h"
#include "platform/input/input_frame.h"

namespace rt { class Engine; }

namespace app {

class ScriptPlayer {
 public:
  ScriptPlayer(std::vector<ScriptEvent> events, int fps) : events_(std::move(events)), fps_(fps) {}

  // Every tap and drag name against the scenes of the build: false with `error` naming the
  // first line whose name no scene holds.
  bool checkNames(rt::Engine& engine, std::string& error) const;
  // Fill `in` for the frame starting at `frameStart`. False with `error` naming the line when
  // a name does not resolve.
  bool step(rt::Engine& engine, double frameStart, rt::InputFrame& in, std::string& error);
  // Every line applied and every gesture done.
  bool finished() const { return next_ >= events_.size() && !driver_.busy(); }
  // Whether the last step set the pointer (in a window, the mouse is left alone otherwise).
  bool touchedPointer() const { return touched_; }
  double lastTime() const { return events_.empty() ? 0.0 : events_.back().t; }
  bool empty() const { return events_.empty(); }
  const std::string& label() const { return label_; }
  void setLabel(std::string label) { label_ = std::move(label); }

 private:
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  int fps_;
  PointerDriver driver_;
  bool touched_ = false;
  std::string label_ = "script";
};

}  // namespace app
