// Drawing a render list in software: the picture every software target shows (the offscreen
// screenshot, and a window without a GPU), so both are the same pixels.
#pragma once
#include <vector>

#include "platform/render/raster/framebuffer.h"

namespace rt {
struct RenderList;
class Letterbox;
}

namespace rt::raster {

struct Framebuffer;
class ImageCache;
class RowWorkers;

// Bars in the bar colour, the design space cleared to the list's colour, then the world items
// through the list's camera and the UI items on top, all clipped to the design space. Bands of
// rows are shared out over `workers` when given.
void drawRenderList(Framebuffer& fb, const RenderList& list, ImageCache& images, const Letterbox& box,
                    RowWorkers* workers = nullptr);
// The same, only inside `regions` (disjoint rectangles of `fb`); every pixel there comes out
// as the whole drawing would make it, and no pixel outside changes.
void drawRenderList(Framebuffer& fb, const RenderList& list, ImageCache& images, const Letterbox& box,
                    const std::vector<PixelRect>& regions, RowWorkers* workers = nullptr);

}  // namespace rt::raster
