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
  for (const ObjectId root : world.rootIds()) walkActive(world, root, visit);
}

// The object's own transform, as World::worldMatrix composes it.
inline Affine localMatrix(const GameObject& go) {
  return Affine::trs(go.localPos.xy(), go.localRot, {go.localScale.x, go.localScale.y});
}

template <class F>
void walkActiveMatrices(World& world, ObjectId id, const Affine* parent, F& visit) {
  GameObject* go = world.get(id);
  if (!go || !go->activeSelf) return;
  const Affine local = localMatrix(*go);
  const Affine m = parent ? *parent * local : local;
  visit(id, *go, m);
  for (const ObjectId child : go->children) walkActiveMatrices(world, child, &m, visit);
}

// The same walk, handing each object its world matrix (equal to World::worldMatrix), made once
// from its parent's instead of again from the root for every object.
template <class F>
void forEachActiveWithMatrix(World& world, F visit) {
  for (const ObjectId root : world.rootIds()) walkActiveMatrices(world, root, nullptr, visit);
}

}  // namespace rt
