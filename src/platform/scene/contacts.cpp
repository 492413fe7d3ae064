#include "platform/scene/contacts.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <span>

#include "platform/scene/active_walk.h"
#include "platform/scene/world.h"

namespace rt {

namespace {

// Cells further out than this from the origin share the border cells: only the number of
// pairs tried grows, never which ones are found.
constexpr double kCellLimit = 1 << 20;

// Monotone in v, so boxes that meet always share a cell. The floor is taken by hand (exact
// over the whole clamped range): the library's costs a call, and this runs for every body.
int32_t cellOf(float v, double perCell) {
  const double d = std::clamp(static_cast<double>(v) * perCell, -kCellLimit, kCellLimit);
  const int32_t t = static_cast<int32_t>(d);  // towards zero
  return t - (d < t);
}

// Where a pair starts its probe in the table of touching pairs: every field of the key mixed
// in, the high bits taken.
size_t pairSlot(uint64_t a, uint64_t b, uint32_t ea, uint32_t eb, size_t mask) {
  uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + (static_cast<uint64_t>(ea) << 32 | eb)) * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return static_cast<size_t>(h >> 32) & mask;
}

}  // namespace

bool ContactDetector::wasTouching(const PairKey& k) const {
  if (touching_.empty()) return false;
  const size_t mask = touching_.size() - 1;
  for (size_t s = pairSlot(k.a, k.b, k.ea, k.eb, mask);; s = (s + 1) & mask) {
    const PairKey& t = touching_[s];
    if (t.a == 0) return false;
    if (t == k) return true;
  }
}

// This frame's pairs become the table the next frame looks up.
void ContactDetector::rememberTouching() {
  size_t size = 16;
  while (size < 2 * nowTouching_.size()) size *= 2;
  touching_.assign(size, PairKey{});
  const size_t mask = size - 1;
  for (const PairKey& k : nowTouching_) {
    size_t s = pairSlot(k.a, k.b, k.ea, k.eb, mask);
    while (touching_[s].a != 0) s = (s + 1) & mask;
    touching_[s] = k;
  }
}

// A cell about twice a typical body, so most bodies sit in one to four cells. The size only
// changes how many pairs are tried, never which are found. False when fewer than two bodies
// have boxes.
bool ContactDetector::cellSize(float margin) {
  double sum = 0;
  size_t boxed = 0;
  for (const Body& b : bodies_)
    if (b.boxed) sum += std::max(b.maxX - b.minX, b.maxY - b.minY) + margin, ++boxed;
  if (boxed < 2) return false;
  perCell_ = static_cast<double>(boxed) / (2 * sum);
  if (!(perCell_ > 0) || !std::isfinite(perCell_)) perCell_ = 1;
  return true;
}

// Renumber the bodies row by row of the cells holding their low corners (the others last), so
// the grid's cells, taken in the same order, meet bodies and outlines that lie together.
void ContactDetector::spatialOrder() {
  const uint32_t n = static_cast<uint32_t>(bodies_.size());
  // Each body's low cell, found once.
  int32_t loX = INT32_MAX, hiX = INT32_MIN, loY = INT32_MAX, hiY = INT32_MIN;
  for (Body& b : bodies_) {
    if (!b.boxed) continue;
    b.cellX = cellOf(b.minX, perCell_), b.cellY = cellOf(b.minY, perCell_);
    loX = std::min(loX, b.cellX), hiX = std::max(hiX, b.cellX), loY = std::min(loY, b.cellY), hiY = std::max(hiY, b.cellY);
  }
  const int64_t width = int64_t{hiX} - loX + 1, cells = width * (int64_t{hiY} - loY + 1);
  auto key = [&](uint32_t i) -> uint64_t {
    const Body& b = bodies_[i];
    if (!b.boxed) return static_cast<uint64_t>(cells);
    return static_cast<uint64_t>((int64_t{b.cellY} - loY) * width + (b.cellX - loX));
  };
  orig_.resize(n);
  if (cells <= 4 * int64_t{n} + 64) {
    // Few enough cells for one counting pass (stable: ties stay in scene order).
    bucketStarts_.assign(static_cast<size_t>(cells) + 2, 0);
    for (uint32_t i = 0; i < n; ++i) ++bucketStarts_[key(i) + 1];
    for (size_t k = 0; k + 1 < bucketStarts_.size(); ++k) bucketStarts_[k + 1] += bucketStarts_[k];
    for (uint32_t i = 0; i < n; ++i) orig_[bucketStarts_[key(i)]++] = i;
  } else {
    sortKeys_.resize(n);
    for (uint32_t i = 0; i < n; ++i) sortKeys_[i] = {key(i), i};
    std::sort(sortKeys_.begin(), sortKeys_.end());
    for (uint32_t k = 0; k < n; ++k) orig_[k] = sortKeys_[k].second;
  }
  // The gather reads the bodies in an order the memory cannot guess: each body is asked for
  // well ahead of its turn, and its outline once the body is in.
  constexpr uint32_t kAhead = 16, kNear = 8;
  sortedBodies_.resize(n);
  sortedPoints_.resize(outlinePoints_.size());
  uint32_t first = 0;
  for (uint32_t k = 0; k < n; ++k) {
    if (k + kAhead < n) __builtin_prefetch(&bodies_[orig_[k + kAhead]]);
    if (k + kNear < n) __builtin_prefetch(outlinePoints_.data() + bodies_[orig_[k + kNear]].first);
    Body b = bodies_[orig_[k]];
    for (uint32_t p = 0; p < b.count; ++p) sortedPoints_[first + p] = outlinePoints_[b.first + p];
    b.first = first;
    first += b.count;
    sortedBodies_[k] = b;
  }
  std::swap(bodies_, sortedBodies_);
  std::swap(outlinePoints_, sortedPoints_);
}

// Boxed pairs whose boxes, widened by the margin, meet: those a sweep along x with a check
// on y would find. Each body goes into the grid cells its widened box covers; a pair is taken
// in one cell only, the one holding the low corner of where their boxes meet.
void ContactDetector::findBoxedPairs(float margin) {
  const double perCell = perCell_;

  // A body covering many cells (a backdrop, a floor) is tried against every other instead.
  // The others' spans of cells, and the field they cover.
  constexpr int64_t kMaxCells = 16;
  large_.clear();
  size_t entries = 0;
  int32_t loX = INT32_MAX, hiX = INT32_MIN, loY = INT32_MAX, hiY = INT32_MIN;
  for (uint32_t i = 0; i < bodies_.size(); ++i) {
    Body& b = bodies_[i];
    if (!b.boxed) continue;
    const int32_t x1 = cellOf(b.maxX + margin, perCell), y1 = cellOf(b.maxY + margin, perCell);
    const int64_t w = int64_t{x1} - b.cellX + 1, h = int64_t{y1} - b.cellY + 1;
    if (w * h > kMaxCells) {
      b.large = true;
      large_.push_back(i);
      continue;
    }
    b.spanX = static_cast<uint8_t>(w - 1), b.spanY = static_cast<uint8_t>(h - 1);
    entries += static_cast<size_t>(w * h);
    loX = std::min(loX, b.cellX), hiX = std::max(hiX, x1), loY = std::min(loY, b.cellY), hiY = std::max(hiY, y1);
  }
  auto inGrid = [](const Body& b) { return b.boxed && !b.large; };

  // Widened boxes meet: exactly the sweep's test, in the same float sums.
  auto meet = [](float aLoX, float aHiX, float aLoY, float aHiY, float bLoX, float bHiX, float bLoY, float bHiY) {
    return !(bLoX > aHiX || aLoX > bHiX || bLoY > aHiY || aLoY > bHiY);
  };
  auto pair = [&](uint32_t i, uint32_t j) { candidates_.emplace_back(std::min(i, j), std::max(i, j)); };

  // The cell entries bucketed in one counting pass, each entry holding its box, so a bucket is
  // read in one run. A bucket is a cell, row by row, when the field has few enough cells for
  // that (then the buckets are met in the bodies' order); else a hash of the cell.
  const int64_t width = int64_t{hiX} - loX + 1, field = entries == 0 ? 0 : width * (int64_t{hiY} - loY + 1);
  const bool rows = field <= 4 * static_cast<int64_t>(entries) + 64;
  size_t buckets = 16;
  if (rows) buckets = static_cast<size_t>(std::max<int64_t>(field, 1));
  else
    while (buckets < 2 * entries) buckets *= 2;
  auto bucketOf = [&](int32_t x, int32_t y) {
    if (rows) return static_cast<size_t>((int64_t{y} - loY) * width + (int64_t{x} - loX));
    uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(y)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>((h ^ (h >> 31)) & (buckets - 1));
  };
  // Each bucket's count, summed into where it ends; filled from the back, straight from the
  // bodies (the entries come in body order within a bucket), each bucket's end comes down to
  // its start.
  bucketStarts_.assign(buckets + 1, 0);
  for (const Body& b : bodies_) {
    if (!inGrid(b)) continue;
    for (int32_t y = b.cellY; y <= b.cellY + b.spanY; ++y)
      for (int32_t x = b.cellX; x <= b.cellX + b.spanX; ++x) ++bucketStarts_[bucketOf(x, y)];
  }
  for (size_t k = 0; k < buckets; ++k) bucketStarts_[k + 1] += bucketStarts_[k];
  byBucket_.resize(entries);
  for (uint32_t i = static_cast<uint32_t>(bodies_.size()); i-- > 0;) {
    const Body& b = bodies_[i];
    if (!inGrid(b)) continue;
    const float loBX = b.minX, hiBX = b.maxX + margin, loBY = b.minY, hiBY = b.maxY + margin;
    for (int32_t y = b.cellY + b.spanY; y >= b.cellY; --y)
      for (int32_t x = b.cellX + b.spanX; x >= b.cellX; --x)
        byBucket_[--bucketStarts_[bucketOf(x, y)]] = {x, y, i, loBX, hiBX, loBY, hiBY,
                                                      static_cast<uint8_t>((x == b.cellX) | (y == b.cellY) << 1)};
  }
  for (size_t k = 0; k < buckets; ++k) {
    const uint32_t end = bucketStarts_[k + 1];
    for (uint32_t s = bucketStarts_[k]; s + 1 < end; ++s) {
      const CellEntry& a = byBucket_[s];
      for (uint32_t t = s + 1; t < end; ++t) {
        const CellEntry& b = byBucket_[t];
        if (b.x != a.x || b.y != a.y) continue;  // another cell in the same bucket
        if (!meet(a.loX, a.hiX, a.loY, a.hiY, b.loX, b.hiX, b.loY, b.hiY)) continue;
        // The cell of the meeting's low corner is the later of the two low cells on each axis
        // (the cell of a value only grows with it): this cell, when one of the two starts in it.
        if ((a.low | b.low) != 3) continue;
        pair(a.body, b.body);
      }
    }
  }
  // Two large bodies meet once, from the first of them (large_ is in body order).
  for (uint32_t i : large_) {
    const Body& a = bodies_[i];
    for (uint32_t j = 0; j < bodies_.size(); ++j) {
      const Body& b = bodies_[j];
      if (j == i || !b.boxed || (b.large && j < i)) continue;
      if (meet(a.minX, a.maxX + margin, a.minY, a.maxY + margin, b.minX, b.maxX + margin, b.minY, b.maxY + margin))
        pair(i, j);
    }
  }
}

void ContactDetector::detect(World& w) {
  bodies_.clear();
  outlinePoints_.clear();
  // The objects with shapes, in scene order: the bodies a walk over every active object finds.
  const std::vector<ObjectId>& holders = w.holding(World::Holding::Shape);
  auto nearShape = [](const GameObject& g) {
    if (g.shape) __builtin_prefetch(&*g.shape);
  };
  for (size_t h = 0; h < holders.size(); ++h) {
    fetchAheadWhole(w, holders, h, nearShape);
    const ObjectId id = holders[h];
    const GameObject* g = w.get(id);
    if (!g || !g->shape || !g->shape->enabled || g->destroyPending || !w.activeInHierarchy(id)) continue;
    Body b{};
    b.id = id;
    b.epoch = g->shape->epoch;
    b.first = static_cast<uint32_t>(outlinePoints_.size());
    appendShapeOutline(*g->shape, w.worldMatrix(id), outlinePoints_);
    b.count = static_cast<uint32_t>(outlinePoints_.size()) - b.first;
    bodies_.push_back(b);
  }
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
    const float margin = 1e-3f * (1 + extent);
    if (cellSize(margin)) {
      spatialOrder();
      findBoxedPairs(margin);
    } else {
      orig_.resize(bodies_.size());
      for (uint32_t i = 0; i < bodies_.size(); ++i) orig_[i] = i;
    }
    // Any other outline meets every body.
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
      if (bodies_[i].boxed) continue;
      for (uint32_t j = 0; j < bodies_.size(); ++j)
        if (j != i && (bodies_[j].boxed || j > i)) candidates_.emplace_back(std::min(i, j), std::max(i, j));
    }
  }

  // Detect every overlap first, then tell: handlers that move or remove shapes cannot change
  // what this frame found.
  // The pairs are tried in the grid's order; each is taken with the body first in scene order
  // first, and the new contacts are told in scene order of their pairs, as if every pair
  // were tried in that order.
  nowTouching_.clear();
  nowBodies_.clear();
  fresh_.clear();
  for (auto [i, j] : candidates_) {
    if (orig_[i] > orig_[j]) std::swap(i, j);
    const Body& bi = bodies_[i];
    const Body& bj = bodies_[j];
    if (!outlinesOverlap(outline(bi), outline(bj))) continue;
    PairKey k{packId(bi.id), packId(bj.id), bi.epoch, bj.epoch};
    if (k.a > k.b) {
      std::swap(k.a, k.b);
      std::swap(k.ea, k.eb);
    }
    nowTouching_.push_back(k);
    nowBodies_.emplace_back(i, j);
  }
  // Each pair's place in last frame's table is asked for a few pairs ahead.
  constexpr size_t kAhead = 8;
  const size_t mask = touching_.size() - 1;
  for (size_t t = 0; t < nowTouching_.size(); ++t) {
    if (t + kAhead < nowTouching_.size() && !touching_.empty()) {
      const PairKey& k = nowTouching_[t + kAhead];
      __builtin_prefetch(&touching_[pairSlot(k.a, k.b, k.ea, k.eb, mask)]);
    }
    if (wasTouching(nowTouching_[t])) continue;
    const auto [i, j] = nowBodies_[t];
    fresh_.push_back({orig_[i], orig_[j], bodies_[i].id, bodies_[j].id});
  }
  rememberTouching();
  std::sort(fresh_.begin(), fresh_.end(), [](const Fresh& x, const Fresh& y) { return x.i != y.i ? x.i < y.i : x.j < y.j; });
  for (const Fresh& f : fresh_) {
    const ObjectId a = f.a, b = f.b;
    if (w.get(a)) tellComponents(w, a, [&](Component& c) { c.onContact(w.handle(b)); });
    if (w.get(b)) tellComponents(w, b, [&](Component& c) { c.onContact(w.handle(a)); });
  }
}

}  // namespace rt
