#include "platform/render_view.h"

#include <algorithm>
#include <cmath>

#include "platform/letterbox.h"
#include "platform/render_list.h"
#include "platform/ui_element.h"

namespace rt {

RenderView renderView(const RenderList& list, const Letterbox& box) {
  const ViewportRect& vp = box.viewport();
  // Design pixels (origin top-left, y down) -> target pixels.
  const float sx = vp.w / kDesignWidth, sy = vp.h / kDesignHeight;
  const Affine designToPixels{sx, 0, 0, sy, static_cast<float>(vp.x), static_cast<float>(vp.y)};
  // World: 1080 design pixels are 2 * cameraSize world units, y up, centred on the camera.
  const float k = list.cameraSize > 0 ? (kDesignHeight / 2) / list.cameraSize : 0;
  const Affine worldToDesign{k, 0, 0, -k, kDesignWidth / 2 - list.cameraPos.x * k,
                             kDesignHeight / 2 + list.cameraPos.y * k};
  const Affine uiToDesign{1, 0, 0, -1, kDesignWidth / 2, kDesignHeight / 2};
  return {designToPixels * worldToDesign, designToPixels * uiToDesign,
          {vp.x, vp.y, vp.x + vp.w, vp.y + vp.h}};
}

raster::PixelRect pixelBounds(const Affine& m, const raster::PixelRect& clip) {
  // The corners' extent is |a| + |c| (and |b| + |d|) either side of the centre.
  const float hx = 0.5f * (std::abs(m.a) + std::abs(m.c)), hy = 0.5f * (std::abs(m.b) + std::abs(m.d));
  const float x0 = m.tx - hx, x1 = m.tx + hx, y0 = m.ty - hy, y1 = m.ty + hy;
  if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) return {};
  // Far outside the target: say so before the float-to-int conversion could overflow.
  if (x1 < clip.x0 || x0 > clip.x1 || y1 < clip.y0 || y0 > clip.y1) return {};
  raster::PixelRect r{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                      static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
  r.x0 = std::max(r.x0, clip.x0);
  r.y0 = std::max(r.y0, clip.y0);
  r.x1 = std::min(r.x1, clip.x1);
  r.y1 = std::min(r.y1, clip.y1);
  return r.empty() ? raster::PixelRect{} : r;
}

}  // namespace rt
