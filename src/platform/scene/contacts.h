// Contact detection: which enabled collision shapes of active objects overlap this frame,
// and a first-contact call to both sides of each pair that did not touch the frame before.
// A shape switched off and on again (a new epoch) touches its partner for the first time again.
#pragma once
#include <compare>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/ids.h"
#include "platform/base/math.h"

namespace rt {

class World;

class ContactDetector {
 public:
  // Find every overlap first, then tell: handlers that move or remove shapes cannot change
  // what this frame found.
  void detect(World& world);

 private:
  struct PairKey {
    uint64_t a, b;  // a < b; a is never 0 (a live id), so 0 marks an empty slot
    uint32_t ea, eb;
    friend bool operator==(const PairKey&, const PairKey&) = default;
  };
  // Last frame's touching pairs, an open-addressing table (a power of two in size, at most
  // half full): each pair found this frame is looked up in one probe or a few. A sorted list
  // would cost a search through memory for each pair and a sort every frame.
  std::vector<PairKey> touching_;
  bool wasTouching(const PairKey& k) const;
  void rememberTouching();

  // Buffers reused from frame to frame, so a steady frame allocates nothing.
  struct Body {
    ObjectId id;
    uint32_t epoch;
    uint32_t first, count;  // outline in outlinePoints_
    float minX, maxX, minY, maxY;
    int32_t cellX, cellY;  // the grid cell of the low corner, once the grid is sized
    bool boxed;  // a proper convex outline: its bounding box may rule pairs out
    bool large;  // covers too many grid cells: tried against every body
    uint8_t spanX, spanY;  // the grid cells it covers beyond its low one, when not large
  };
  std::vector<Body> bodies_;
  std::vector<Vec2> outlinePoints_;
  struct CellEntry {
    int32_t x, y;
    uint32_t body;
    float loX, hiX, loY, hiY;  // the body's box, widened by the margin at the top
    uint8_t low;  // bit 0: the body's box starts in this column of cells; bit 1: in this row
  };
  bool cellSize(float margin);
  void spatialOrder();
  void findBoxedPairs(float margin);
  double perCell_ = 1;  // cells per unit
  std::vector<CellEntry> byBucket_;
  std::vector<uint32_t> large_, bucketStarts_;
  // Bodies are renumbered so that those near each other lie near each other in memory; orig_
  // gives each one's place in scene order.
  std::vector<Body> sortedBodies_;
  std::vector<Vec2> sortedPoints_;
  std::vector<uint32_t> orig_;
  std::vector<std::pair<uint64_t, uint32_t>> sortKeys_;
  std::vector<std::pair<uint32_t, uint32_t>> candidates_;
  std::vector<PairKey> nowTouching_;
  std::vector<std::pair<uint32_t, uint32_t>> nowBodies_;  // the bodies of each, grid order
  struct Fresh {
    uint32_t i, j;  // scene order, i < j
    ObjectId a, b;
  };
  std::vector<Fresh> fresh_;
};

}  // namespace rt
