/*
 * Turns shapes into world-space corner lists and answers overlap and point queries on them.
 * Callers build outlines with shapeOutline, then pass them to the two tests, which know nothing of
 * boxes or transforms. Both tests rely on the outlines being convex.
 */
#include "platform/shape.h"

#include <algorithm>
#include <limits>

namespace rt {

std::vector<Vec2> shapeOutline(const Shape& s, const Affine& world) {
  std::vector<Vec2> out;
  if (s.kind == Shape::Kind::Box) {
    const Vec2 h{s.size.x * 0.5f, s.size.y * 0.5f};
    const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    // Corners are placed before the transform: size 2 by 1 at offset (3, 0) gives x from 2 to 4
    // and y from -0.5 to 0.5. Polygon points ignore offset and size.
    for (Vec2 c : corners) out.push_back(world.apply(s.offset + c));
  } else {
    for (Vec2 p : s.points) out.push_back(world.apply(p));
  }
  return out;
}

namespace {
// Project both outlines on each edge normal of `a`; a gap on any axis separates them.
bool separatedByAxesOf(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  const size_t n = a.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec2 e = a[(i + 1) % n] - a[i];
    // Left unnormalised, since its length scales both projections alike.
    const Vec2 axis{-e.y, e.x};
    if (axis.x == 0 && axis.y == 0) continue;
    float minA = std::numeric_limits<float>::max(), maxA = -minA;
    float minB = minA, maxB = -minA;
    for (Vec2 p : a) {
      const float d = p.x * axis.x + p.y * axis.y;
      minA = std::min(minA, d);
      maxA = std::max(maxA, d);
    }
    for (Vec2 p : b) {
      const float d = p.x * axis.x + p.y * axis.y;
      minB = std::min(minB, d);
      maxB = std::max(maxB, d);
    }
    // Strict comparison, so ranges 0..2 and 2..4 touch and do not separate.
    if (maxA < minB || maxB < minA) return true;
  }
  return false;
}
}  // namespace

bool outlinesOverlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  if (a.empty() || b.empty()) return false;
  // Both outlines must supply axes, as the separating one may belong to either.
  return !separatedByAxesOf(a, b) && !separatedByAxesOf(b, a);
}

bool outlineContains(const std::vector<Vec2>& poly, Vec2 p) {
  // Convex, any winding: the point is on the same side of every edge (or on one).
  const size_t n = poly.size();
  if (n < 3) return false;
  bool pos = false, neg = false;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % n];
    // For the unit square and point (2, 0.5), the bottom edge gives 0.5 and the right edge -1:
    // mixed signs, so outside.
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross > 0) pos = true;
    if (cross < 0) neg = true;
    if (pos && neg) return false;
  }
  return true;
}

}  // namespace rt
