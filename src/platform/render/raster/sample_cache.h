// Sample cache: sampled quads kept from one drawing to the next. A quad sampled at the same
// place in two drawings running is kept, and drawn from then on as a copy while it stays put
// (art at a size not its own under something that moves, redrawn every frame).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/raster/framebuffer.h"
#include "platform/render/raster/quad.h"

namespace rt::raster {

struct Image;

class SampleCache {
 public:
  // Pixels kept at most (four bytes each): a full 1080p screen's worth.
  static constexpr size_t kMaxPixels = size_t{1920} * 1080;
  // Drawings a kept quad outlasts its last use by.
  static constexpr uint64_t kKeepDrawings = 600;

  // A drawing starts, clipped to `view`; a view unlike the last one's lets go of everything.
  void begin(const PixelRect& view);
  // The kept samples of `image` through `toPixels` (which must sample it: see samplesArt),
  // sampled now when the drawing before sampled it too. Null when it is to be sampled as it
  // is drawn. What it returns stays until the next begin() or clear().
  const SampledQuad* find(const Image& image, const Affine& toPixels, const PixelRect& bounds);
  // The images may have gone (freed or decoded again).
  void clear();

  size_t pixels() const { return pixels_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Key {
    const Image* image;
    Affine toPixels;
    bool operator==(const Key& o) const;
  };
  struct Entry {
    Key key;
    uint64_t used;
    std::unique_ptr<SampledQuad> quad;
  };
  bool makeRoom(size_t pixels);

  std::vector<Entry> entries_;
  std::vector<Key> seen_, seenBefore_;  // sampled but not kept, this drawing and the one before
  uint64_t drawing_ = 0;
  size_t pixels_ = 0;
  PixelRect view_;
};

}  // namespace rt::raster
