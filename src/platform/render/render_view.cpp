#include "platform/render/render_view.h"

#include <algorithm>
#include <cmath>

#include "platform/base/design_space.h"
#include "platform/base/letterbox.h"
#include "platform/render/render_list.h"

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
  // Cut to the clip before converting: an edge may lie far past any int.
  auto cut = [](float v, int lo, int hi) { return std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)); };
  const raster::PixelRect r{
      std::max(clip.x0, static_cast<int>(std::floor(cut(x0, clip.x0, clip.x1))) - 1),
      std::max(clip.y0, static_cast<int>(std::floor(cut(y0, clip.y0, clip.y1))) - 1),
      std::min(clip.x1, static_cast<int>(std::ceil(cut(x1, clip.x0, clip.x1))) + 1),
      std::min(clip.y1, static_cast<int>(std::ceil(cut(y1, clip.y0, clip.y1))) + 1)};
  return r.empty() ? raster::PixelRect{} : r;
}

}  // namespace rt
