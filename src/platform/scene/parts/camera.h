// Orthographic camera part. The screen is the 16:9 design space (1920x1080 pixels, origin top-left).
#pragma once
#include "platform/base/math.h"

namespace rt {

struct Camera {
  float size = 3.375f;  // half the visible height in world units
  Color background{0.95f, 0.89f, 0.80f, 1};
};

}  // namespace rt
