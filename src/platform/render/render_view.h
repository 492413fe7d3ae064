// Render view: where a render list lands on a drawing target. Every back end and the damage
// tracker place items through these same maps, so what one draws is where another looks.
#pragma once
#include "platform/base/math.h"
#include "platform/render/raster/framebuffer.h"

namespace rt {

struct RenderList;
class Letterbox;

struct RenderView {
  Affine world;  // world units -> target pixels (through the list's camera)
  Affine ui;     // UI design pixels (origin centre, y up) -> target pixels
  raster::PixelRect clip;  // the design space on the target; nothing is drawn outside it
};

RenderView renderView(const RenderList& list, const Letterbox& box);

// The target pixels an item mapped by `toPixels` may touch (its unit quad's box, with a pixel
// of margin for edge rounding and filtering), cut to `clip`. Empty when it touches none or is
// not a finite shape.
raster::PixelRect pixelBounds(const Affine& toPixels, const raster::PixelRect& clip);

}  // namespace rt
