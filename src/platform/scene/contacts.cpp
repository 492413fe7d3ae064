#include "platform/scene/contacts.h"

#include <algorithm>
#include <span>

#include "platform/scene/active_walk.h"
#include "platform/scene/world.h"

namespace rt {

void ContactDetector::detect(World& w) {
  bodies_.clear();
  outlinePoints_.clear();
  forEachActiveWithMatrix(w, [&](ObjectId id, const GameObject& g, const WalkMatrix& m) {
    if (!g.shape || !g.shape->enabled || g.destroyPending) return;
    Body b{};
    b.id = id;
    b.epoch = g.shape->epoch;
    b.first = static_cast<uint32_t>(outlinePoints_.size());
    appendShapeOutline(*g.shape, m.get(), outlinePoints_);
    b.count = static_cast<uint32_t>(outlinePoints_.size()) - b.first;
    bodies_.push_back(b);
  });
  auto outline = [&](const Body& b) { return std::span<const Vec2>(outlinePoints_.data() + b.first, b.count); };

  // Broad phase: a pair of proper convex outlines whose bounding boxes lie apart by more than
  // rounding could bridge cannot overlap, so only the other pairs meet the exact test. They
  // are tested in body order, as testing every pair would.
  candidates_.clear();
  if (bodies_.size() >= 2) {
    float extent = 0;
    sweep_.clear();
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
      Body& b = bodies_[i];
      const std::span<const Vec2> pts = outline(b);
      b.boxed = outlineIsProperConvex(pts);
      if (!b.boxed) continue;
      b.minX = b.maxX = pts[0].x;
      b.minY = b.maxY = pts[0].y;
      for (Vec2 p : pts) {
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
      }
      extent = std::max({extent, -b.minX, b.maxX, -b.minY, b.maxY});
      sweep_.push_back(i);
    }
    const float margin = 1e-3f * (1 + extent);
    std::sort(sweep_.begin(), sweep_.end(), [&](uint32_t a, uint32_t b) {
      return bodies_[a].minX != bodies_[b].minX ? bodies_[a].minX < bodies_[b].minX : a < b;
    });
    for (size_t s = 0; s < sweep_.size(); ++s) {
      const Body& a = bodies_[sweep_[s]];
      const float reach = a.maxX + margin;
      for (size_t t = s + 1; t < sweep_.size(); ++t) {
        const Body& b = bodies_[sweep_[t]];
        if (b.minX > reach) break;
        if (b.minY > a.maxY + margin || a.minY > b.maxY + margin) continue;
        candidates_.emplace_back(std::min(sweep_[s], sweep_[t]), std::max(sweep_[s], sweep_[t]));
      }
    }
    // Any other outline meets every body.
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
      if (bodies_[i].boxed) continue;
      for (uint32_t j = 0; j < bodies_.size(); ++j)
        if (j != i && (bodies_[j].boxed || j > i)) candidates_.emplace_back(std::min(i, j), std::max(i, j));
    }
    std::sort(candidates_.begin(), candidates_.end());
  }

  // Detect every overlap first, then tell: handlers that move or remove shapes cannot change
  // what this frame found.
  nowTouching_.clear();
  std::vector<std::pair<ObjectId, ObjectId>> fresh;
  for (const auto& [i, j] : candidates_) {
    const Body& bi = bodies_[i];
    const Body& bj = bodies_[j];
    if (!outlinesOverlap(outline(bi), outline(bj))) continue;
    PairKey k{packId(bi.id), packId(bj.id), bi.epoch, bj.epoch};
    if (k.a > k.b) {
      std::swap(k.a, k.b);
      std::swap(k.ea, k.eb);
    }
    nowTouching_.push_back(k);
    if (!std::binary_search(touching_.begin(), touching_.end(), k)) fresh.emplace_back(bi.id, bj.id);
  }
  std::sort(nowTouching_.begin(), nowTouching_.end());
  std::swap(touching_, nowTouching_);
  for (const auto& pair : fresh) {
    // Plain copies: clang before 16 cannot capture structured bindings in a lambda.
    const ObjectId a = pair.first, b = pair.second;
    if (w.get(a)) tellComponents(w, a, [&](Component& c) { c.onContact(w.handle(b)); });
    if (w.get(b)) tellComponents(w, b, [&](Component& c) { c.onContact(w.handle(a)); });
  }
}

}  // namespace rt
