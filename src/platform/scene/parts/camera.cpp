/*
 * Takes the main camera's view and converts points between the screen and the world with it. The
 * two conversions are inverses, each flipping y about the screen centre.
 */
#include "platform/scene/parts/camera.h"

#include "platform/base/design_space.h"
#include "platform/scene/world.h"

namespace rt {

CameraView mainCameraView(const World& world) {
  CameraView v;
  if (Obj cam = world.mainCamera()) {
    v.pos = cam.position().xy();
    if (const GameObject* g = world.get(cam.id()); g && g->camera) {
      v.size = g->camera->size;
      v.background = g->camera->background;
    }
  }
  return v;
}

Vec2 screenToWorld(const CameraView& v, Vec2 screen) {
  // With size 3.375 this is 6.75 / 1080 = 0.00625, so 160 pixels right of centre is one world
  // unit.
  const float unitsPerPixel = 2 * v.size / kDesignHeight;
  return {v.pos.x + (screen.x - kDesignWidth / 2) * unitsPerPixel,
          v.pos.y + (kDesignHeight / 2 - screen.y) * unitsPerPixel};
}

Vec2 worldToScreen(const CameraView& v, Vec2 world) {
  const float pixelsPerUnit = kDesignHeight / (2 * v.size);
  return {kDesignWidth / 2 + (world.x - v.pos.x) * pixelsPerUnit,
          kDesignHeight / 2 - (world.y - v.pos.y) * pixelsPerUnit};
}

}  // namespace rt
