// Input of one frame, in design-space screen pixels (1920x1080, origin top-left, y down).
// Back ends and the script driver fill it; the runtime never sees SDL.
#pragma once
#include "platform/base/math.h"

namespace rt {

struct InputFrame {
  Vec2 pointer;              // current pointer position
  bool pointerHeld = false;  // primary button / first finger is down
  bool pointerDown = false;  // went down this frame
  bool pointerUp = false;    // went up this frame
  bool backKey = false;      // the back key went down this frame
};

}  // namespace rt
