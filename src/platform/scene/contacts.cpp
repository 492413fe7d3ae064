#include "platform/scene/contacts.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/scene/active_walk.h"
#include "platform/scene/world.h"

namespace rt {

namespace {

// Cells further out than this from the origin share the border cells: only the number of
// pairs tried grows, never which ones are found.
constexpr double kCellLimit = 1 << 20;

int64_t cellOf(float v, double size) {
  const double c = std::floor(static_cast<double>(v) / size);
  return static_cast<int64_t>(std::clamp(c, -kCellLimit, kCellLimit));
}

}  // namespace

// Boxed pairs whose boxes, widened by the margin, meet: those a sweep along x with a check
// on y would find. Each body goes into the grid cells its widened box covers; a pair is taken
// in one cell only, the one holding the low corner of where their boxes meet.
void ContactDetector::findBoxedPairs(float margin) {
  double sum = 0;
  size_t boxed = 0;
  for (const Body& b : bodies_)
    if (b.boxed) sum += std::max(b.maxX - b.minX, b.maxY - b.minY) + margin, ++boxed;
  if (boxed < 2) return;
  // A cell about twice a typical body, so most bodies sit in one to four cells.
  double cell = 2 * sum / static_cast<double>(boxed);
  if (!(cell > 0) || !std::isfinite(cell)) cell = 1;

  // A body covering many cells (a backdrop, a floor) is tried against every other instead.
  constexpr int64_t kMaxCells = 16;
  cells_.clear();
  large_.clear();
  for (uint32_t i = 0; i < bodies_.size(); ++i) {
    const Body& b = bodies_[i];
    if (!b.boxed) continue;
    const int64_t x0 = cellOf(b.minX, cell), x1 = cellOf(b.maxX + margin, cell);
    const int64_t y0 = cellOf(b.minY, cell), y1 = cellOf(b.maxY + margin, cell);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCells) {
      large_.push_back(i);
      continue;
    }
    for (int64_t y = y0; y <= y1; ++y)
      for (int64_t x = x0; x <= x1; ++x) cells_.push_back({x, y, i});
  }

  auto meet = [&](const Body& a, const Body& b) {
    return !(b.minX > a.maxX + margin || a.minX > b.maxX + margin || b.minY > a.maxY + margin ||
             a.minY > b.maxY + margin);
  };
  auto pair = [&](uint32_t i, uint32_t j) { candidates_.emplace_back(std::min(i, j), std::max(i, j)); };

  // The cell entries bucketed by a hash of their cell, in one counting pass.
  size_t buckets = 16;
  while (buckets < 2 * cells_.size()) buckets *= 2;
  auto bucketOf = [&](int64_t x, int64_t y) {
    const uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>((h ^ (h >> 29)) & (buckets - 1));
  };
  bucketStarts_.assign(buckets + 1, 0);
  for (const CellEntry& e : cells_) ++bucketStarts_[bucketOf(e.x, e.y) + 1];
  for (size_t k = 0; k < buckets; ++k) bucketStarts_[k + 1] += bucketStarts_[k];
  byBucket_.resize(cells_.size());
  {
    std::vector<uint32_t>& fill = bucketFill_;
    fill.assign(bucketStarts_.begin(), bucketStarts_.end() - 1);
    for (const CellEntry& e : cells_) byBucket_[fill[bucketOf(e.x, e.y)]++] = e;
  }
  for (size_t k = 0; k < buckets; ++k) {
    for (uint32_t s = bucketStarts_[k]; s < bucketStarts_[k + 1]; ++s) {
      const CellEntry& ea = byBucket_[s];
      const Body& a = bodies_[ea.body];
      for (uint32_t t = s + 1; t < bucketStarts_[k + 1]; ++t) {
        const CellEntry& eb = byBucket_[t];
        if (eb.x != ea.x || eb.y != ea.y) continue;  // another cell in the same bucket
        const Body& b = bodies_[eb.body];
        if (!meet(a, b)) continue;
        if (cellOf(std::max(a.minX, b.minX), cell) != ea.x || cellOf(std::max(a.minY, b.minY), cell) != ea.y) continue;
        pair(ea.body, eb.body);
      }
    }
  }
  // Two large bodies meet once, from the first of them (large_ is in body order).
  for (uint32_t i : large_) bodies_[i].large = true;
  for (uint32_t i : large_) {
    for (uint32_t j = 0; j < bodies_.size(); ++j) {
      const Body& b = bodies_[j];
      if (j == i || !b.boxed || (b.large && j < i)) continue;
      if (meet(bodies_[i], b)) pair(i, j);
    }
  }
}

// In body order: grouped by the first body in one counting pass, then each small group by the
// second.
void ContactDetector::sortCandidates() {
  const size_t n = bodies_.size();
  bucketStarts_.assign(n + 1, 0);
  for (const auto& c : candidates_) ++bucketStarts_[c.first + 1];
  for (size_t k = 0; k < n; ++k) bucketStarts_[k + 1] += bucketStarts_[k];
  bucketFill_.assign(bucketStarts_.begin(), bucketStarts_.end() - 1);
  sorted_.resize(candidates_.size());
  for (const auto& c : candidates_) sorted_[bucketFill_[c.first]++] = c;
  for (size_t k = 0; k < n; ++k)
    std::sort(sorted_.begin() + bucketStarts_[k], sorted_.begin() + bucketStarts_[k + 1]);
  std::swap(candidates_, sorted_);
}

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
    }
    findBoxedPairs(1e-3f * (1 + extent));
    // Any other outline meets every body.
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
      if (bodies_[i].boxed) continue;
      for (uint32_t j = 0; j < bodies_.size(); ++j)
        if (j != i && (bodies_[j].boxed || j > i)) candidates_.emplace_back(std::min(i, j), std::max(i, j));
    }
    sortCandidates();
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
