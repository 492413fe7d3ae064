// Orthographic camera part. The screen is the 16:9 design space (1920x1080 pixels, origin top-left).
#pragma once
#include "platform/base/math.h"

namespace rt {

class World;

struct Camera {
  float size = 3.375f;  // half the visible height in world units
  Color background{0.95f, 0.89f, 0.80f, 1};
};

// What the main camera shows: defaults where the scene has no camera (part).
struct CameraView {
  Vec2 pos;                      // world point at the centre of the screen
  float size = Camera{}.size;    // half the visible height in world units
  Color background{0, 0, 0, 1};  // clear colour
};
CameraView mainCameraView(const World& world);

// Design-space screen point (top-left, y down) <-> world point: 1080 pixels span 2 * size
// world units.
Vec2 screenToWorld(const CameraView& view, Vec2 screen);
Vec2 worldToScreen(const CameraView& view, Vec2 world);

}  // namespace rt
