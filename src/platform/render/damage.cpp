#include "platform/render/damage.h"

#include <algorithm>
#include <cstring>

namespace rt {

namespace {

using raster::PixelRect;

static_assert(sizeof(DrawItem) == sizeof(int) + sizeof(Affine) + sizeof(Color),
              "DrawItem is compared bytewise: it must have no padding");

// Bytewise, so an item with a NaN in it still equals itself (it draws nothing either way).
bool sameItem(const DrawItem& a, const DrawItem& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameAffine(const Affine& a, const Affine& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameColor(const Color& a, const Color& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

uint64_t hashItem(const DrawItem& d) {
  uint32_t words[sizeof(DrawItem) / 4];
  std::memcpy(words, &d, sizeof d);
  uint64_t h = 0xcbf29ce484222325ull;
  for (uint32_t w : words) h = (h ^ w) * 0x100000001b3ull;
  return h;
}

int64_t area(const PixelRect& r) { return r.empty() ? 0 : int64_t{r.x1 - r.x0} * (r.y1 - r.y0); }

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool overlap(const PixelRect& a, const PixelRect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool contains(const PixelRect& outer, const PixelRect& inner) {
  return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

// Area a merge of the two would redraw that neither needs.
int64_t waste(const PixelRect& a, const PixelRect& b) {
  const PixelRect both{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  return area(unite(a, b)) - area(a) - area(b) + area(both);
}

// Mismatched items within this many steps of each other are tried as a resync point; runs of
// pure insertion or removal (particles born and dying, objects shown and hidden) may be longer.
constexpr size_t kMixedLookahead = 4;
constexpr size_t kRunLookahead = 64;
// Rectangles this close (in pixels a merge would add) are drawn as one: each costs a pass
// over the items and a present call of its own.
constexpr int64_t kCheapMerge = 1024;
// Pieces one new rectangle is cut into at most.
constexpr int kMaxPieces = 1024;
// Up to this many changed items, each one's bounds are merged into the others one by one;
// beyond it (a particle burst, a crowd on the move) that would take their number squared, so
// they are first gathered into the bounds of a few screen tiles (kTiles by kTiles).
constexpr size_t kExactMarks = 64;
constexpr int kTiles = 6;

}  // namespace

int64_t Damage::area(int targetW, int targetH) const {
  if (full) return int64_t{targetW} * targetH;
  int64_t sum = 0;
  for (const PixelRect& r : rects) sum += rt::area(r);
  return sum;
}

const Damage& DamageTracker::update(const RenderList& list, const Letterbox& box, int targetW, int targetH) {
  damage_.full = false;
  damage_.rects.clear();
  const RenderView view = renderView(list, box);
  const bool sameView = valid_ && targetW == width_ && targetH == height_ &&
                        sameAffine(view.world, lastView_.world) && sameAffine(view.ui, lastView_.ui) &&
                        sameColor(list.clear, clear_);
  clip_ = view.clip;
  if (sameView) {
    marks_.clear();
    diff(world_, list.world, scratch_, view.world);
    diff(ui_, list.ui, scratch_, view.ui);
    gather();
    if (damage_.rects.size() > kMaxRects) mergeDown();
    if (static_cast<double>(damage_.area(targetW, targetH)) > kFullShare * targetW * targetH) {
      damage_.full = true;
      damage_.rects.clear();
    }
  } else {
    damage_.full = true;
    for (Side* s : {&world_, &ui_}) {
      const std::vector<DrawItem>& now = s == &world_ ? list.world : list.ui;
      s->items.assign(now.begin(), now.end());
      s->hashes.resize(now.size());
      std::transform(now.begin(), now.end(), s->hashes.begin(), hashItem);
    }
  }
  valid_ = true;
  lastView_ = view;
  clear_ = list.clear;
  width_ = targetW;
  height_ = targetH;
  return damage_;
}

void DamageTracker::diff(Side& before, const std::vector<DrawItem>& now, std::vector<uint64_t>& nowHashes,
                         const Affine& toPixels) {
  nowHashes.resize(now.size());
  std::transform(now.begin(), now.end(), nowHashes.begin(), hashItem);
  const std::vector<DrawItem>& old = before.items;
  const std::vector<uint64_t>& oldHashes = before.hashes;
  const size_t n = old.size(), m = now.size();
  auto same = [&](size_t i, size_t j) {
    return i < n && j < m && oldHashes[i] == nowHashes[j] && sameItem(old[i], now[j]);
  };
  // An item not matched changes the pixels under it (unless it is fully transparent, which
  // draws nothing).
  auto mark = [&](const DrawItem& d) {
    if (d.color.a > 0)
      if (const PixelRect r = pixelBounds(toPixels * d.xf, clip_); !r.empty()) marks_.push_back(r);
  };

  size_t i = 0, j = 0;
  while (i < n && j < m) {
    if (same(i, j)) {
      ++i, ++j;
      continue;
    }
    // The nearest point where the two lists agree again: skip `da` old items and `db` new ones.
    size_t da = 1, db = 1;
    bool found = false;
    for (size_t d = 1; d <= kMixedLookahead && !found; ++d)
      for (size_t a = 0; a <= d && !found; ++a)
        if (same(i + a, j + d - a)) da = a, db = d - a, found = true;
    for (size_t d = kMixedLookahead + 1; d <= kRunLookahead && !found; ++d) {
      if (same(i, j + d)) da = 0, db = d, found = true;
      else if (same(i + d, j)) da = d, db = 0, found = true;
    }
    for (size_t k = 0; k < da && i < n; ++k) mark(old[i++]);
    for (size_t k = 0; k < db && j < m; ++k) mark(now[j++]);
  }
  while (i < n) mark(old[i++]);
  while (j < m) mark(now[j++]);

  before.items.assign(now.begin(), now.end());
  before.hashes.swap(nowHashes);
}

// The changed items' bounds into disjoint rectangles. Many are first united per screen tile
// (by their centres): every pixel under them is still redrawn, with a little more around it.
void DamageTracker::gather() {
  if (marks_.size() <= kExactMarks) {
    for (const PixelRect& r : marks_) add(r);
    return;
  }
  PixelRect tiles[kTiles * kTiles];
  for (PixelRect& t : tiles) t = {};
  const int64_t w = std::max(1, clip_.x1 - clip_.x0), h = std::max(1, clip_.y1 - clip_.y0);
  for (const PixelRect& r : marks_) {
    const int64_t cx = (int64_t{r.x0} + r.x1) / 2 - clip_.x0, cy = (int64_t{r.y0} + r.y1) / 2 - clip_.y0;
    const int64_t tx = std::clamp<int64_t>(cx * kTiles / w, 0, kTiles - 1);
    const int64_t ty = std::clamp<int64_t>(cy * kTiles / h, 0, kTiles - 1);
    PixelRect& t = tiles[ty * kTiles + tx];
    t = t.empty() ? r : unite(t, r);
  }
  for (const PixelRect& t : tiles) add(t);
}

// Keep the rectangles disjoint and no larger than they need be: a new one swallows those it
// holds or lies close to, and leaves out what one it partly overlaps already has; the rest of
// it goes on in pieces. A piece swallows a close one only where the two together overlap no
// other (grown round a neighbour it could overlap the very one it was cut from). A small
// sprite over a large one is not their bounding box.
void DamageTracker::add(PixelRect r) {
  if (r.empty()) return;
  std::vector<PixelRect>& rects = damage_.rects;
  std::vector<PixelRect>& pieces = pending_;
  pieces.clear();
  auto alone = [&](const PixelRect& u, size_t except) {
    for (size_t k = 0; k < rects.size(); ++k)
      if (k != except && overlap(u, rects[k])) return false;
    return true;
  };
  bool whole = true;  // r itself, not yet cut
  for (int rounds = 0; whole || !pieces.empty(); ++rounds) {
    PixelRect p = r;
    if (!whole) {
      p = pieces.back();
      pieces.pop_back();
    }
    // A guard: past it, what is left is swallowed whole as before.
    if (rounds > kMaxPieces) {
      absorb(p);
      continue;
    }
    bool placed = true;
    for (size_t k = 0; k < rects.size();) {
      const PixelRect q = rects[k];
      if (contains(q, p)) {
        placed = false;
        break;
      }
      if (contains(p, q) || (waste(p, q) <= kCheapMerge && (whole || alone(unite(p, q), k)))) {
        p = unite(p, q);
        rects[k] = rects.back();
        rects.pop_back();
        k = 0;
        continue;
      }
      if (overlap(p, q)) {
        // p without q: whole rows above and below, the ends of the rows beside.
        const int y0 = std::max(p.y0, q.y0), y1 = std::min(p.y1, q.y1);
        if (p.y0 < q.y0) pieces.push_back({p.x0, p.y0, p.x1, q.y0});
        if (q.y1 < p.y1) pieces.push_back({p.x0, q.y1, p.x1, p.y1});
        if (p.x0 < q.x0) pieces.push_back({p.x0, y0, q.x0, y1});
        if (q.x1 < p.x1) pieces.push_back({q.x1, y0, p.x1, y1});
        placed = false;
        break;
      }
      ++k;
    }
    whole = false;
    if (placed) rects.push_back(p);
  }
}

// The same as one rectangle: it swallows every one it overlaps or lies close to, and then
// whatever the grown one overlaps.
void DamageTracker::absorb(PixelRect r) {
  if (r.empty()) return;
  std::vector<PixelRect>& rects = damage_.rects;
  for (size_t k = 0; k < rects.size();) {
    if (overlap(rects[k], r) || waste(rects[k], r) <= kCheapMerge) {
      r = unite(r, rects[k]);
      rects[k] = rects.back();
      rects.pop_back();
      k = 0;
    } else {
      ++k;
    }
  }
  rects.push_back(r);
}

// Too many rectangles: merge the pair that wastes least until few enough are left.
void DamageTracker::mergeDown() {
  std::vector<PixelRect>& rects = damage_.rects;
  while (rects.size() > kMaxRects) {
    size_t bi = 0, bj = 1;
    int64_t best = waste(rects[0], rects[1]);
    for (size_t a = 0; a < rects.size(); ++a)
      for (size_t b = a + 1; b < rects.size(); ++b)
        if (const int64_t w = waste(rects[a], rects[b]); w < best) best = w, bi = a, bj = b;
    const PixelRect merged = unite(rects[bi], rects[bj]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bi));
    absorb(merged);
  }
}

}  // namespace rt
