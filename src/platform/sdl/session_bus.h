// SDL asks for the desktop session's message bus when video starts (for screen-saver
// inhibition and input methods). Where no session bus is to be found, the bus library would
// start one by running a launcher along the whole PATH, which costs the start-up a fork and
// many failed execs and ends with no bus anyway.
#pragma once

namespace rt {

// While video starts: where no session bus is named or listening, name one that fails at
// once, so no launcher runs. Where a bus exists nothing changes, so the screen-saver
// inhibition still reaches it. The environment is as it was when this goes.
class NoBusLaunch {
 public:
  NoBusLaunch();
  ~NoBusLaunch();
  NoBusLaunch(const NoBusLaunch&) = delete;
  NoBusLaunch& operator=(const NoBusLaunch&) = delete;

 private:
  bool set_ = false;
};

}  // namespace rt
