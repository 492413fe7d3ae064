// Drawing a render list in software: the picture every software target shows (the offscreen
// screenshot, and a window without a GPU), so both are the same pixels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/raster/framebuffer.h"
#include "platform/render/render_list.h"

namespace rt {
struct RenderList;
class Letterbox;
}

namespace rt::raster {

class ImageCache;
class RowWorkers;

// The bottom of the picture kept between redraws: the bars, the clear and the first items of
// a list that stayed the same frame after frame, drawn over the whole target once. A redraw of
// a few rectangles then copies it and draws only the items above. It is drawn again when
// more of the list has held still for a while, and not used while the list's first items
// differ from those it holds.
class Backdrop {
 public:
  // Frames the first items must hold still for before they are drawn into the backdrop.
  static constexpr int kSteadyFrames = 30;

  // How many of the list's items it holds now (0: none; world items first).
  size_t items() const { return valid_ ? world_.size() + ui_.size() : 0; }

 private:
  friend void drawRenderList(Framebuffer&, const RenderList&, ImageCache&, const Letterbox&,
                             const std::vector<PixelRect>&, RowWorkers*, Backdrop*);
  // The list's first items the same as the last list's (world first; UI items only after a
  // whole world the same).
  static size_t steadyPrefix(const RenderList& a, const std::vector<DrawItem>& world,
                             const std::vector<DrawItem>& ui);
  bool holds(const RenderList& list, const Affine& world, const Affine& ui, int w, int h) const;

  Framebuffer pixels_;
  std::vector<DrawItem> world_, ui_;  // the items drawn into it
  Affine worldView_, uiView_;
  Color clear_;
  uint64_t scene_ = 0;
  bool valid_ = false;
  // The lists before, to tell how many first items held still.
  std::vector<DrawItem> lastWorld_, lastUi_;
  std::vector<size_t> steady_;  // the last frames' prefixes that held still, oldest first
  int sinceDrawn_ = 0;
};

// Bars in the bar colour, the design space cleared to the list's colour, then the world items
// through the list's camera and the UI items on top, all clipped to the design space. Bands of
// rows are shared out over `workers` when given.
void drawRenderList(Framebuffer& fb, const RenderList& list, ImageCache& images, const Letterbox& box,
                    RowWorkers* workers = nullptr);
// The same, only inside `regions` (disjoint rectangles of `fb`); every pixel there comes out
// as the whole drawing would make it, and no pixel outside changes.
// With `backdrop`, the first items of a list that holds still are drawn once and copied
// after: the same pixels.
void drawRenderList(Framebuffer& fb, const RenderList& list, ImageCache& images, const Letterbox& box,
                    const std::vector<PixelRect>& regions, RowWorkers* workers = nullptr,
                    Backdrop* backdrop = nullptr);

}  // namespace rt::raster
