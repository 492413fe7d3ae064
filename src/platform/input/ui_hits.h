// UI hit tests: where a UI element lies on the design-space screen, and which one a screen
// point falls on.
#pragma once
#include "platform/base/math.h"
#include "platform/scene/object.h"

namespace rt {

class World;

// Design-space screen rectangle of a UI object: centre and size. False without a UI part.
bool uiRect(const World& world, Obj o, Vec2& centre, Vec2& size);
// The topmost raycast-target UI element under a design-space screen point, or none.
Obj uiAt(World& world, Vec2 screen);

}  // namespace rt
