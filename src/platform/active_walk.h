// Visit every object that is active in the hierarchy, parents before children. An inactive
// object's subtree is skipped whole, which is also what keeps the per-frame passes cheap.
// `visit` must not create, destroy or reparent objects.
#pragma once
#include "platform/world.h"

namespace rt {

template <class F>
void walkActive(World& world, ObjectId id, F& visit) {
  GameObject* go = world.get(id);
  if (!go || !go->activeSelf) return;
  visit(id, *go);
  for (const ObjectId child : go->children) walkActive(world, child, visit);
}

template <class F>
void forEachActive(World& world, F visit) {
  for (const Obj& root : world.roots()) walkActive(world, root.id(), visit);
}

}  // namespace rt
