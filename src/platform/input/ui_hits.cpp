/*
 * Works out where a UI element lies on the design-space screen, and walks the active objects to
 * find the last raycast target whose rectangle holds a point; the search reuses the rectangle
 * calculation.
 */
#include "platform/input/ui_hits.h"

#include <cmath>

#include "platform/base/design_space.h"
#include "platform/scene/active_walk.h"
#include "platform/scene/world.h"

namespace rt {

bool uiRect(const World& world, Obj o, Vec2& centre, Vec2& size) {
  const GameObject* g = world.get(o.id());
  if (!g || !g->ui) return false;
  const UiPlacement p = uiPlacement(world, *g);
  centre = centredToScreen(p.pos);
  // A negative scale mirrors an element; without abs its size would be negative and no point could
  // ever hit it.
  size = {std::abs(g->ui->size.x * p.scale.x), std::abs(g->ui->size.y * p.scale.y)};
  return true;
}

Obj uiAt(World& world, Vec2 screen) {
  Obj top;
  forEachActive(world, [&](ObjectId id, const GameObject& g) {
    if (!g.ui || !g.ui->raycastTarget || g.destroyPending) return;
    const Obj o(&world, id);
    Vec2 c, s;
    uiRect(world, o, c, s);
    if (std::abs(screen.x - c.x) <= s.x / 2 && std::abs(screen.y - c.y) <= s.y / 2) top = o;  // later = on top
  });
  return top;
}

}  // namespace rt
