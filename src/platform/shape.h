// Collision shape of an object: a box or a polygon in the object's local space.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/math.h"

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
// Separating-axis overlap of two convex outlines (touching edges count as overlap).
bool outlinesOverlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b);
bool outlineContains(const std::vector<Vec2>& poly, Vec2 p);

}  // namespace rt
