// Damage: which pixels of a drawing target a new render list changes against the one last put
// on the target. A back end redraws and presents only those, or nothing when nothing changed.
//
// Items are matched in draw order: those common to both lists, in the same relative order,
// cover every pixel the same way in both, so a pixel can only change under an item that is in
// one list and not matched in the other. Those items' bounds, old and new, are the damage.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/letterbox.h"
#include "platform/render/render_list.h"
#include "platform/render/render_view.h"

namespace rt {

struct Damage {
  bool full = false;                    // the whole target
  std::vector<raster::PixelRect> rects;  // otherwise these, disjoint, inside the target
  bool none() const { return !full && rects.empty(); }
  int64_t area(int targetW, int targetH) const;
};

class DamageTracker {
 public:
  // Rectangles kept apart at most; beyond this the closest are merged.
  static constexpr size_t kMaxRects = 16;
  // When the damage covers more of the target than this, it is all redrawn in one go.
  static constexpr double kFullShare = 0.5;

  // What changed on a `targetW` x `targetH` target from the list last given (or everything,
  // the first time and after invalidate()). The list is kept for the next call.
  const Damage& update(const RenderList& list, const Letterbox& box, int targetW, int targetH);
  // The target lost its pixels (exposed, resized, a new surface): the next update is full.
  void invalidate() { valid_ = false; }

 private:
  struct Side {
    std::vector<DrawItem> items;
    std::vector<uint64_t> hashes;  // one per item, to rule pairs out quickly
  };
  void diff(Side& before, const std::vector<DrawItem>& now, std::vector<uint64_t>& nowHashes,
            const Affine& toPixels);
  void gather();
  void add(raster::PixelRect r);
  void absorb(raster::PixelRect r);
  void mergeDown();

  bool valid_ = false;
  Side world_, ui_;
  std::vector<uint64_t> scratch_;
  Color clear_;
  RenderView lastView_;
  int width_ = 0, height_ = 0;
  raster::PixelRect clip_;
  Damage damage_;
  std::vector<raster::PixelRect> marks_;  // bounds of the items that changed, this update
  std::vector<raster::PixelRect> pending_;  // pieces of a rectangle being added
};

}  // namespace rt
