// Visit every object that is active in the hierarchy, parents before children. An inactive
// object's subtree is skipped whole, which is also what keeps the per-frame passes cheap.
// `visit` must not create, destroy or reparent objects.
#pragma once
#include <algorithm>
#include <cstddef>

#include "platform/scene/world.h"

namespace rt {

// A scene of many objects does not fit the caches: each object is asked for a few siblings
// ahead of its turn, so the walk does not wait on memory at every one.
inline void fetchAhead(World& world, const std::vector<ObjectId>& ids, size_t i) {
  constexpr size_t kAhead = 8;
  if (i + kAhead < ids.size())
    if (const GameObject* g = world.peek(ids[i + kAhead])) __builtin_prefetch(g);
}

template <class F>
void walkActive(World& world, ObjectId id, F& visit) {
  GameObject* go = world.get(id);
  if (!go || !go->activeSelf) return;
  visit(id, *go);
  const std::vector<ObjectId>& children = go->children;
  for (size_t i = 0; i < children.size(); ++i) {
    fetchAhead(world, children, i);
    walkActive(world, children[i], visit);
  }
}

template <class F>
void forEachActive(World& world, F visit) {
  const std::vector<ObjectId>& roots = world.rootIds();
  for (size_t i = 0; i < roots.size(); ++i) {
    fetchAhead(world, roots, i);
    walkActive(world, roots[i], visit);
  }
}

// The object's own transform, as World::worldMatrix composes it.
inline Affine localMatrix(const GameObject& go) {
  return Affine::trs(go.localPos.xy(), go.localRot, {go.localScale.x, go.localScale.y});
}

// An object's world matrix (equal to World::worldMatrix), made on first use from its parent's,
// so a pass that needs few matrices makes only those and their parents', each once.
class WalkMatrix {
 public:
  WalkMatrix(const WalkMatrix* parent, const GameObject& go) : parent_(parent), go_(go) {}
  const Affine& get() const {
    if (!done_) {
      m_ = parent_ ? parent_->get() * localMatrix(go_) : localMatrix(go_);
      done_ = true;
    }
    return m_;
  }

 private:
  const WalkMatrix* parent_;
  const GameObject& go_;
  mutable Affine m_;
  mutable bool done_ = false;
};

// The walk with matrices; `fetch(ids, i)` runs before sibling i's turn, to ask for what is ahead.
template <class F, class Fetch>
void walkActiveMatrices(World& world, ObjectId id, const WalkMatrix* parent, F& visit, Fetch& fetch) {
  GameObject* go = world.get(id);
  if (!go || !go->activeSelf) return;
  const WalkMatrix m(parent, *go);
  visit(id, *go, m);
  const std::vector<ObjectId>& children = go->children;
  for (size_t i = 0; i < children.size(); ++i) {
    fetch(children, i);
    walkActiveMatrices(world, children[i], &m, visit, fetch);
  }
}

template <class F, class Fetch>
void walkActiveMatricesFromRoots(World& world, F& visit, Fetch& fetch) {
  const std::vector<ObjectId>& roots = world.rootIds();
  for (size_t i = 0; i < roots.size(); ++i) {
    fetch(roots, i);
    walkActiveMatrices(world, roots[i], nullptr, visit, fetch);
  }
}

// The same walk, handing each object its world matrix on demand.
template <class F>
void forEachActiveWithMatrix(World& world, F visit) {
  auto fetch = [&world](const std::vector<ObjectId>& ids, size_t i) { fetchAhead(world, ids, i); };
  walkActiveMatricesFromRoots(world, visit, fetch);
}

// For a pass that reads each object whole (its parts and transform, not only what the walk
// tests): all the object's lines up to its transform are asked for a few siblings ahead, and
// nearer its turn, once its first line is in, `near` asks for what it points to.
template <class N>
void fetchAheadWhole(World& world, const std::vector<ObjectId>& ids, size_t i, N& near) {
  constexpr size_t kAhead = 16, kNear = 8;
  // What draws and the transform are on the object's first two lines.
  constexpr size_t kLines = 2;
  if (i + kAhead < ids.size())
    if (const GameObject* g = world.peek(ids[i + kAhead])) {
      const char* p = reinterpret_cast<const char*>(g);
      for (size_t line = 0; line < kLines; ++line) __builtin_prefetch(p + 64 * line);
    }
  if (i + kNear < ids.size())
    if (const GameObject* g = world.peek(ids[i + kNear])) near(*g);
}

// forEachActiveWithMatrix for a visit that reads the whole object; `near(const GameObject&)`
// may only prefetch what the object points to.
template <class F, class N>
void forEachActiveWithMatrix(World& world, F visit, N near) {
  auto fetch = [&](const std::vector<ObjectId>& ids, size_t i) { fetchAheadWhole(world, ids, i, near); };
  walkActiveMatricesFromRoots(world, visit, fetch);
}

}  // namespace rt
