#include "platform/scene/contacts.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Whether an edge normal of `a` parts the two, as outlinesOverlap asks it of outlines of four
// corners (every box): the same float sums, but the four axes side by side and their verdicts
// joined without a branch, as which axis parts a pair (if any) is anyone's guess in a big
// scene. Each lane does what the one-axis loop does, the minimum and maximum keeping the
// running value over a NaN as std::min and std::max do.
bool separatedByAxesOf4(const Vec2* a, const Vec2* b) {
  static_assert(sizeof(Vec2) == 2 * sizeof(float));
  const __m128 a01 = _mm_loadu_ps(&a[0].x), a23 = _mm_loadu_ps(&a[2].x);
  const __m128 ax = _mm_shuffle_ps(a01, a23, _MM_SHUFFLE(2, 0, 2, 0)), ay = _mm_shuffle_ps(a01, a23, _MM_SHUFFLE(3, 1, 3, 1));
  // Edge i runs from corner i to corner i + 1; its normal is (-e.y, e.x).
  const __m128 ex = _mm_sub_ps(_mm_shuffle_ps(ax, ax, _MM_SHUFFLE(0, 3, 2, 1)), ax);
  const __m128 ey = _mm_sub_ps(_mm_shuffle_ps(ay, ay, _MM_SHUFFLE(0, 3, 2, 1)), ay);
  const __m128 axisX = _mm_xor_ps(ey, _mm_set1_ps(-0.0f)), axisY = ex;
  auto project = [&](const Vec2* p, __m128& lo, __m128& hi) {
    lo = _mm_set1_ps(std::numeric_limits<float>::max());
    hi = _mm_set1_ps(-std::numeric_limits<float>::max());
    for (size_t k = 0; k < 4; ++k) {
      const __m128 d = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(p[k].x), axisX), _mm_mul_ps(_mm_set1_ps(p[k].y), axisY));
      lo = _mm_min_ps(d, lo);  // d when d < lo, else lo
      hi = _mm_max_ps(d, hi);  // d when d > hi, else hi
    }
  };
  __m128 minA, maxA, minB, maxB;
  project(a, minA, maxA);
  project(b, minB, maxB);
  const __m128 zero = _mm_setzero_ps();
  const __m128 axisAt = _mm_or_ps(_mm_cmpneq_ps(axisX, zero), _mm_cmpneq_ps(axisY, zero));
  const __m128 apart = _mm_or_ps(_mm_cmplt_ps(maxA, minB), _mm_cmplt_ps(maxB, minA));
  return _mm_movemask_ps(_mm_and_ps(axisAt, apart)) != 0;
}
#endif

bool outlinesMeet(std::span<const Vec2> a, std::span<const Vec2> b) {
#if defined(__SSE2__)
  if (a.size() == 4 && b.size() == 4) return !(separatedByAxesOf4(a.data(), b.data()) | separatedByAxesOf4(b.data(), a.data()));
#endif
  return outlinesOverlap(a, b);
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

// A cell a little larger than a typical body, so most bodies reach at most one cell beyond
// their low one on each axis and are looked for only among the cells next to theirs. The size
// only changes how many pairs are tried, never which are found. False when fewer than two
// bodies have boxes.
bool ContactDetector::cellSize(float margin) {
  if (field_.boxed < 2) return false;
  constexpr double kCellPerBody = 1.25;
  const double sum = field_.sizes + static_cast<double>(field_.boxed) * margin;
  perCell_ = static_cast<double>(field_.boxed) / (kCellPerBody * sum);
  if (!(perCell_ > 0) || !std::isfinite(perCell_)) perCell_ = 1;
  return true;
}

// Each body's cells, then the bodies renumbered row by row of the cells holding their low
// corners (the others last), so bodies and outlines that lie together lie together in memory
// and the cells next to a body's are found by walking forward.
void ContactDetector::spatialOrder(float margin) {
  const uint32_t n = static_cast<uint32_t>(bodies_.size());
  // The low cells' bounds follow from the low corners' (the cell of a value only grows with
  // it).
  loX_ = cellOf(field_.loX, perCell_), hiX_ = cellOf(field_.hiX, perCell_);
  loY_ = cellOf(field_.loY, perCell_), hiY_ = cellOf(field_.hiY, perCell_);
  width_ = int64_t{hiX_} - loX_ + 1;
  const int64_t cells = width_ * (int64_t{hiY_} - loY_ + 1);
  const bool counted = cells <= 4 * int64_t{n} + 64;
  if (counted) {
    cellStarts_.assign(static_cast<size_t>(cells) + 2, 0);
    sceneKeys_.resize(n);
  } else {
    cellStarts_.clear();
  }
  orig_.resize(n);
  // Each body's cells, and, with few enough cells, each cell's count in the same pass. A body
  // is large past some forty cells, about six typical bodies across: each one costs a look at
  // every body.
  constexpr int64_t kMaxCells = 40;
  const double perCell = perCell_;
  boxedCount_ = 0;
  for (uint32_t i = 0; i < n; ++i) {
    Body& b = bodies_[i];
    if (!b.boxed) {
      if (counted) ++cellStarts_[static_cast<size_t>(cells) + 1], sceneKeys_[i] = static_cast<uint32_t>(cells);
      continue;
    }
    ++boxedCount_;
    b.cellX = cellOf(b.minX, perCell), b.cellY = cellOf(b.minY, perCell);
    const int32_t x1 = cellOf(b.maxX + margin, perCell), y1 = cellOf(b.maxY + margin, perCell);
    const int64_t w = int64_t{x1} - b.cellX + 1, h = int64_t{y1} - b.cellY + 1;
    // A body covering many cells (a backdrop, a floor) is tried against every other instead.
    b.large = w * h > kMaxCells;
    if (!b.large) {
      b.spanX = static_cast<uint8_t>(w - 1), b.spanY = static_cast<uint8_t>(h - 1);
      b.big = w > 2 || h > 2;
    }
    if (counted) {
      const uint32_t k = static_cast<uint32_t>(keyOf(b.cellX, b.cellY));
      ++cellStarts_[k + 1], sceneKeys_[i] = k;
    }
  }
  auto key = [&](const Body& b) { return b.boxed ? keyOf(b.cellX, b.cellY) : static_cast<uint64_t>(cells); };
  if (counted) {
    // One counting pass (stable: ties stay in scene order), on the keys alone.
    for (size_t k = 0; k + 1 < cellStarts_.size(); ++k) cellStarts_[k + 1] += cellStarts_[k];
    for (uint32_t i = 0; i < n; ++i) orig_[cellStarts_[sceneKeys_[i]]++] = i;
  } else {
    sortKeys_.resize(n);
    for (uint32_t i = 0; i < n; ++i) sortKeys_[i] = {key(bodies_[i]), i};
    std::sort(sortKeys_.begin(), sortKeys_.end());
    for (uint32_t k = 0; k < n; ++k) orig_[k] = sortKeys_[k].second;
  }
  // The gather reads the bodies in an order the memory cannot guess: each body is asked for
  // well ahead of its turn, and its outline once the body is in.
  constexpr uint32_t kAhead = 16, kNear = 8;
  sortedBodies_.resize(n);
  sortedPoints_.resize(outlinePoints_.size());
  keys_.resize(n);
  gridBoxes_.resize(n);
  constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
  uint32_t first = 0;
  for (uint32_t k = 0; k < n; ++k) {
    if (k + kAhead < n) __builtin_prefetch(&bodies_[orig_[k + kAhead]]);
    if (k + kNear < n) __builtin_prefetch(outlinePoints_.data() + bodies_[orig_[k + kNear]].first);
    Body b = bodies_[orig_[k]];
    for (uint32_t p = 0; p < b.count; ++p) sortedPoints_[first + p] = outlinePoints_[b.first + p];
    b.first = first;
    first += b.count;
    sortedBodies_[k] = b;
    keys_[k] = key(b);
    if (b.boxed && !b.large && !b.big)
      gridBoxes_[k] = {b.minX, b.maxX + margin, b.minY, b.maxY + margin, b.cellX, b.cellY, b.spanX, b.spanY};
    else gridBoxes_[k] = {kNone, kNone, kNone, kNone, 0, 0, 0, 0};
  }
  std::swap(bodies_, sortedBodies_);
  std::swap(outlinePoints_, sortedPoints_);
}

// Boxed pairs whose boxes, widened by the margin, meet: those a sweep along x with a check
// on y would find. A body reaches from its low cell to `span` cells beyond on each axis, so a
// partner's low cell lies within that reach or the partner's reaches this one's. The bodies
// are in order of their low cells, so the cells of a reach are found by walking forward.
void ContactDetector::findBoxedPairs(float margin) {
  const uint32_t nb = boxedCount_;
  large_.clear();
  big_.clear();
  int32_t reachX = 1;  // how far back a big body's partners may start, along x
  for (uint32_t i = 0; i < nb; ++i) {
    const Body& b = bodies_[i];
    if (b.large) large_.push_back(i);
    else if (b.big) {
      big_.push_back(i);
      reachX = std::max<int32_t>(reachX, b.spanX);
    }
  }

  // Widened boxes meet: exactly the sweep's test, in the same float sums.
  auto meet = [margin](const Body& a, const Body& b) {
    return !(b.minX > a.maxX + margin || a.minX > b.maxX + margin || b.minY > a.maxY + margin || a.minY > b.maxY + margin);
  };
  auto pair = [&](uint32_t i, uint32_t j) { room(1)[candCount_++] = {std::min(i, j), std::max(i, j)}; };
  // Where the bodies of the cells up to `key` end.
  const bool counted = !cellStarts_.empty();
  auto cellEnd = [&](uint64_t key) {
    if (counted) return cellStarts_[key];  // the scatter left each cell's start at its end
    return static_cast<uint32_t>(std::upper_bound(keys_.begin(), keys_.begin() + nb, key) - keys_.begin());
  };

  // Two bodies that each reach at most one cell beyond their low ones meet only when their
  // low cells are next to each other. From each, the later ones in its own row up to the end
  // of its reach, and those of the next row from the cell before its own to the end of its
  // reach (when it reaches that row): each pair once, from the first of it in grid order.
  // The test is meet's, on boxes already widened (the others' boxes meet nothing), and each
  // pair is written down whatever it gives, only kept when they meet: in a big scene nothing
  // could guess which pairs do.
  const GridBox* boxes = gridBoxes_.data();
  auto near = [boxes](const GridBox& a, uint32_t j) {
    const GridBox& b = boxes[j];
    return (b.loX <= a.hiX) & (a.loX <= b.hiX) & (b.loY <= a.hiY) & (a.loY <= b.hiY);
  };
  // A body's pairs are tested at once, while their bodies are at hand.
  for (uint32_t i = 0; i < nb; ++i) {
    const GridBox a = boxes[i];
    if (!(a.loX == a.loX)) continue;  // not on the grid's normal walk
    const int32_t reachEnd = std::min(a.cellX + a.spanX, hiX_);
    const uint32_t end = cellEnd(keyOf(reachEnd, a.cellY));
    uint32_t from = end, to = end;
    if (a.spanY != 0 && a.cellY < hiY_) {
      from = cellEnd(keyOf(std::max(a.cellX - 1, loX_), a.cellY + 1) - 1);
      to = cellEnd(keyOf(reachEnd, a.cellY + 1));
    }
    std::pair<uint32_t, uint32_t>* out = room(end - i - 1 + (to - from));
    size_t c = candCount_;
    for (uint32_t j = i + 1; j < end; ++j) {
      out[c] = {i, j};
      c += near(a, j);
    }
    for (uint32_t j = from; j < to; ++j) {
      out[c] = {i, j};
      c += near(a, j);
    }
    for (size_t k = candCount_; k < c; ++k) tryPair(i, out[k].second);
  }

  // A big body looks for its partners row by row over its reach, from the row before its own
  // (where other bodies may start) and widened back along x by the most any partner may
  // reach. A pair of big bodies is taken from the first of them, which always finds the
  // other: the other starts in a row the first reaches.
  for (uint32_t i : big_) {
    const Body& a = bodies_[i];
    const int32_t x0 = std::max(a.cellX - reachX, loX_), x1 = std::min(a.cellX + a.spanX, hiX_);
    const int32_t y0 = std::max(a.cellY - 1, loY_), y1 = std::min(a.cellY + a.spanY, hiY_);
    for (int32_t y = y0; y <= y1; ++y) {
      const uint64_t lo = keyOf(x0, y), hi = keyOf(x1, y);
      for (uint32_t j = static_cast<uint32_t>(std::lower_bound(keys_.begin(), keys_.begin() + nb, lo) - keys_.begin());
           j < nb && keys_[j] <= hi; ++j) {
        const Body& b = bodies_[j];
        if (j == i || b.large || (b.big && j < i)) continue;
        if (meet(a, b)) pair(i, j);
      }
    }
  }

  // Two large bodies meet once, from the first of them (large_ is in body order).
  for (uint32_t i : large_) {
    const Body& a = bodies_[i];
    for (uint32_t j = 0; j < nb; ++j) {
      const Body& b = bodies_[j];
      if (j == i || (b.large && j < i)) continue;
      if (meet(a, b)) pair(i, j);
    }
  }
}

// The exact test of a pair, and a touching pair kept; each is taken with the body first in
// scene order first.
void ContactDetector::tryPair(uint32_t i, uint32_t j) {
  if (orig_[i] > orig_[j]) std::swap(i, j);
  const Body& bi = bodies_[i];
  const Body& bj = bodies_[j];
  auto outline = [&](const Body& b) { return std::span<const Vec2>(outlinePoints_.data() + b.first, b.count); };
  if (!outlinesMeet(outline(bi), outline(bj))) return;
  PairKey k{packId(bi.id), packId(bj.id), bi.epoch, bj.epoch};
  if (k.a > k.b) {
    std::swap(k.a, k.b);
    std::swap(k.ea, k.eb);
  }
  nowTouching_.push_back(k);
  nowBodies_.emplace_back(i, j);
}

void ContactDetector::detect(World& w) {
  bodies_.clear();
  outlinePoints_.clear();
  field_ = Field{};
  field_.loX = field_.loY = std::numeric_limits<float>::infinity();
  field_.hiX = field_.hiY = -field_.loX;
  // The objects with shapes, in scene order: the bodies a walk over every active object finds.
  // Each outline's box is taken while the outline is at hand: a pair of proper convex
  // outlines whose bounding boxes lie apart by more than rounding could bridge cannot
  // overlap, so only the other pairs meet the exact test.
  const std::vector<ObjectId>& holders = w.holding(World::Holding::Shape);
  auto nearShape = [](const GameObject& g) {
    if (g.shape) __builtin_prefetch(&*g.shape);
  };
  for (size_t h = 0; h < holders.size(); ++h) {
    fetchAheadWhole(w, holders, h, nearShape);
    const ObjectId id = holders[h];
    const GameObject* g = w.get(id);
    if (!g || !g->shape || !g->shape->enabled || g->destroyPending || !w.activeInHierarchy(id)) continue;
    outline_.clear();
    appendShapeOutline(*g->shape, w.worldMatrix(id), outline_);
    Body b{};
    b.id = id;
    b.epoch = g->shape->epoch;
    b.first = static_cast<uint32_t>(outlinePoints_.size());
    b.count = static_cast<uint32_t>(outline_.size());
    outlinePoints_.insert(outlinePoints_.end(), outline_.begin(), outline_.end());
    b.boxed = outlineIsProperConvex(outline_);
    if (b.boxed) {
      b.minX = b.maxX = outline_[0].x;
      b.minY = b.maxY = outline_[0].y;
      for (Vec2 p : outline_) {
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
      }
      Field& f = field_;
      f.extent = std::max({f.extent, -b.minX, b.maxX, -b.minY, b.maxY});
      f.sizes += std::max(b.maxX - b.minX, b.maxY - b.minY);
      ++f.boxed;
      f.loX = std::min(f.loX, b.minX), f.hiX = std::max(f.hiX, b.minX);
      f.loY = std::min(f.loY, b.minY), f.hiY = std::max(f.hiY, b.minY);
    }
    bodies_.push_back(b);
  }

  // Broad phase: boxed pairs on a grid; they are tested in body order, as testing every pair
  // would.
  candCount_ = 0;
  nowTouching_.clear();
  nowBodies_.clear();
  if (bodies_.size() >= 2) {
    const float margin = 1e-3f * (1 + field_.extent);
    if (cellSize(margin)) {
      spatialOrder(margin);
      findBoxedPairs(margin);
    } else {
      orig_.resize(bodies_.size());
      for (uint32_t i = 0; i < bodies_.size(); ++i) orig_[i] = i;
    }
    // Any other outline meets every body.
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
      if (bodies_[i].boxed) continue;
      for (uint32_t j = 0; j < bodies_.size(); ++j)
        if (j != i && (bodies_[j].boxed || j > i)) room(1)[candCount_++] = {std::min(i, j), std::max(i, j)};
    }
  }

  // Detect every overlap first, then tell: handlers that move or remove shapes cannot change
  // what this frame found.
  // The pairs are tried in the grid's order (most as they are found); the new contacts are
  // told in scene order of their pairs, as if every pair were tried in that order.
  for (size_t c = 0; c < candCount_; ++c) tryPair(candidates_[c].first, candidates_[c].second);
  fresh_.clear();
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
