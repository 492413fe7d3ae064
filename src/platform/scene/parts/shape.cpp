#include "platform/scene/parts/shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/world.h"

namespace rt {

void appendShapeOutline(const Shape& s, const Affine& world, std::vector<Vec2>& out) {
  if (s.kind == Shape::Kind::Box) {
    const Vec2 h{s.size.x * 0.5f, s.size.y * 0.5f};
    const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    for (Vec2 c : corners) out.push_back(world.apply(s.offset + c));
  } else {
    for (Vec2 p : s.points) out.push_back(world.apply(p));
  }
}

std::vector<Vec2> shapeOutline(const Shape& s, const Affine& world) {
  std::vector<Vec2> out;
  appendShapeOutline(s, world, out);
  return out;
}

namespace {
// Project both outlines on each edge normal of `a`; a gap on any axis separates them.
bool separatedByAxesOf(std::span<const Vec2> a, std::span<const Vec2> b) {
  const size_t n = a.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec2 e = a[(i + 1) % n] - a[i];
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
    if (maxA < minB || maxB < minA) return true;
  }
  return false;
}
}  // namespace

bool outlinesOverlap(std::span<const Vec2> a, std::span<const Vec2> b) {
  if (a.empty() || b.empty()) return false;
  return !separatedByAxesOf(a, b) && !separatedByAxesOf(b, a);
}

bool outlineContains(std::span<const Vec2> poly, Vec2 p) {
  // Convex, any winding: the point is on the same side of every edge (or on one).
  const size_t n = poly.size();
  if (n < 3) return false;
  bool pos = false, neg = false;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % n];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross > 0) pos = true;
    if (cross < 0) neg = true;
    if (pos && neg) return false;
  }
  return true;
}

namespace {
// Sign changes of one coordinate of the edges, once round the loop (edges along the other
// axis do not count).
int edgeSignChanges(std::span<const Vec2> poly, bool alongX) {
  const size_t n = poly.size();
  int first = 0, last = 0, changes = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 e = poly[(i + 1) % n] - poly[i];
    const float v = alongX ? e.x : e.y;
    if (v == 0) continue;
    const int sign = v > 0 ? 1 : -1;
    if (first == 0) first = sign;
    else if (sign != last) ++changes;
    last = sign;
  }
  if (first != 0 && last != first) ++changes;
  return changes;
}
}  // namespace

bool outlineIsProperConvex(std::span<const Vec2> poly) {
  const size_t n = poly.size();
  if (n < 3) return false;
  for (Vec2 p : poly)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  // Every turn the same way and none straight...
  int turn = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 e = poly[(i + 1) % n] - poly[i];
    const Vec2 f = poly[(i + 2) % n] - poly[(i + 1) % n];
    const float cross = e.x * f.y - e.y * f.x;
    if (cross == 0 || !std::isfinite(cross)) return false;
    const int t = cross > 0 ? 1 : -1;
    if (turn != 0 && t != turn) return false;
    turn = t;
  }
  // ...and the edges going round once, not twice as in a star (which needs five corners).
  return n < 5 || (edgeSignChanges(poly, true) <= 2 && edgeSignChanges(poly, false) <= 2);
}

// Collision shape verbs of an object handle -------------------------------------------------------------------------------

Shape* Obj::shape() const {
  GameObject* g = world_ ? world_->get(id_) : nullptr;
  return g && g->shape ? &*g->shape : nullptr;
}

void Obj::setShapeEnabled(bool on) const {
  Shape* s = shape();
  if (!s || s->enabled == on) return;
  s->enabled = on;
  // A fresh epoch lets a shape switched back on touch the same partner for the first time again.
  if (on) s->epoch = world_->nextShapeEpoch();
}

bool Obj::shapeEnabled() const {
  const Shape* s = shape();
  return s && s->enabled;
}

void Obj::addBoxShape(Vec2 size, Vec2 offset) const {
  GameObject* g = world_ ? world_->get(id_) : nullptr;
  if (!g) return;
  Shape s;
  s.kind = Shape::Kind::Box;
  s.size = size;
  s.offset = offset;
  s.epoch = world_->nextShapeEpoch();
  g->shape = s;
}

void Obj::addPolygonShape(std::vector<Vec2> points) const {
  GameObject* g = world_ ? world_->get(id_) : nullptr;
  if (!g) return;
  Shape s;
  s.kind = Shape::Kind::Polygon;
  s.points = std::move(points);
  s.epoch = world_->nextShapeEpoch();
  g->shape = s;
}

void Obj::destroyShape() const {
  if (GameObject* g = world_ ? world_->get(id_) : nullptr) g->shape.reset();
}

}  // namespace rt
