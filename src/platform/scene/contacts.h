// Contact detection: which enabled collision shapes of active objects overlap this frame,
// and a first-contact call to both sides of each pair that did not touch the frame before.
// A shape switched off and on again (a new epoch) touches its partner for the first time again.
#pragma once
#include <algorithm>
#include <compare>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/ids.h"
#include "platform/base/large_pages.h"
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
  std::vector<PairKey, LargeAllocator<PairKey>> touching_;
  bool wasTouching(const PairKey& k) const;
  void rememberTouching();

  // Buffers reused from frame to frame, so a steady frame allocates nothing; the big ones
  // in a very large scene on huge pages, as they are read out of order.
  template <class T>
  using Buffer = std::vector<T, LargeAllocator<T>>;
  struct Body {
    ObjectId id;
    uint32_t epoch;
    uint32_t first, count;  // outline in outlinePoints_
    float minX, maxX, minY, maxY;
    int32_t cellX, cellY;  // the grid cell of the low corner, once the grid is sized
    bool boxed;  // a proper convex outline: its bounding box may rule pairs out
    bool large;  // covers too many grid cells: tried against every body
    bool big;    // reaches more than one cell beyond its low one on some axis
    uint8_t spanX, spanY;  // the grid cells it covers beyond its low one, when not large
  };
  Buffer<Body> bodies_;
  Buffer<Vec2> outlinePoints_;
  std::vector<Vec2> outline_;  // one shape's, as the shape gives it
  // The boxes' sizes and where their low corners lie, gathered as the bodies are.
  struct Field {
    double sizes = 0;  // the larger side of each box, summed
    uint32_t boxed = 0;
    float extent = 0;  // the largest coordinate
    float loX = 0, hiX = 0, loY = 0, hiY = 0;  // the low corners' bounds
  };
  Field field_;
  bool cellSize(float margin);
  void spatialOrder(float margin);
  void findBoxedPairs(float margin);
  void tryPair(uint32_t i, uint32_t j);
  double perCell_ = 1;  // cells per unit
  int32_t loX_ = 0, hiX_ = 0, loY_ = 0, hiY_ = 0;  // the low cells' bounds
  int64_t width_ = 1;
  uint32_t boxedCount_ = 0;  // boxed bodies come first in grid order
  uint64_t keyOf(int32_t x, int32_t y) const {
    return static_cast<uint64_t>((int64_t{y} - loY_) * width_ + (int64_t{x} - loX_));
  }
  Buffer<uint32_t> large_, big_, cellStarts_;
  // Bodies are renumbered so that those near each other lie near each other in memory, in
  // order of their low cells, row by row; orig_ gives each one's place in scene order and
  // keys_ its low cell's place in that order.
  Buffer<Body> sortedBodies_;
  Buffer<Vec2> sortedPoints_;
  Buffer<uint32_t> orig_;
  Buffer<uint64_t> keys_;
  Buffer<uint32_t> sceneKeys_;  // each body's low cell, scene order, when the cells are counted
  Buffer<std::pair<uint64_t, uint32_t>> sortKeys_;
  // The pairs to test: the first candCount_ of candidates_, which keeps its size between
  // frames so it is written without a test of its room at every pair.
  Buffer<std::pair<uint32_t, uint32_t>> candidates_;
  size_t candCount_ = 0;
  std::pair<uint32_t, uint32_t>* room(size_t more) {
    if (candCount_ + more > candidates_.size()) candidates_.resize(std::max(candCount_ + more, 2 * candidates_.size()));
    return candidates_.data();
  }
  // The boxes of the bodies that reach at most one cell beyond their low ones, widened, and
  // their cells, in grid order: all the walk over the grid reads. The others' boxes are not a
  // number, so they meet nothing.
  struct alignas(32) GridBox {
    float loX, hiX, loY, hiY;
    int32_t cellX, cellY;
    uint8_t spanX, spanY;
  };
  Buffer<GridBox> gridBoxes_;
  Buffer<PairKey> nowTouching_;
  Buffer<std::pair<uint32_t, uint32_t>> nowBodies_;  // the bodies of each, grid order
  struct Fresh {
    uint32_t i, j;  // scene order, i < j
    ObjectId a, b;
  };
  Buffer<Fresh> fresh_;
};

}  // namespace rt
