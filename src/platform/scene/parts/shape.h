// Collision shape of an object: a box or a polygon in the object's local space.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/math.h"

namespace rt {

struct Shape {
  enum class Kind { Box, Polygon };
  Kind kind = Kind::Box;
  Vec2 offset;                 // box centre, local
  Vec2 size{1, 1};             // box size, local
  std::vector<Vec2> points;    // polygon, local, convex, any winding
  bool enabled = true;
  uint32_t epoch = 0;          // bumped when enabled again or re-added, so first contact can repeat
};

// World-space outline of a shape under a transform (box: 4 corners).
std::vector<Vec2> shapeOutline(const Shape& s, const Affine& world);
// The same, appended to `out`, so a per-frame pass can keep one buffer for every shape.
void appendShapeOutline(const Shape& s, const Affine& world, std::vector<Vec2>& out);
// Separating-axis overlap of two convex outlines (touching edges count as overlap).
bool outlinesOverlap(std::span<const Vec2> a, std::span<const Vec2> b);
bool outlineContains(std::span<const Vec2> poly, Vec2 p);
// Whether the outline is a convex polygon of non-zero area, walked once round, with finite
// corners. For two such outlines the separating-axis test finds every gap, so boxes around
// them can rule a pair out before it.
bool outlineIsProperConvex(std::span<const Vec2> poly);

}  // namespace rt
