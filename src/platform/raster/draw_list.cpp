#include "platform/raster/draw_list.h"

#include <algorithm>

#include "platform/letterbox.h"
#include "platform/raster/framebuffer.h"
#include "platform/raster/image_cache.h"
#include "platform/raster/quad.h"
#include "platform/raster/row_workers.h"
#include "platform/render_list.h"
#include "platform/ui_element.h"

namespace rt::raster {

namespace {

uint32_t opaqueColor(Color c) {
  auto ch = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return 0xFF000000u | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
}

void fillRect(Framebuffer& fb, const PixelRect& r, uint32_t color) {
  for (int y = r.y0; y < r.y1; ++y) std::fill(fb.row(y) + r.x0, fb.row(y) + r.x1, color);
}

// One item ready to draw: its image resolved (the cache is not touched from the bands).
struct Quad {
  const Image* image;
  Affine toPixels;
  Color color;
};

void collect(std::vector<Quad>& out, const std::vector<DrawItem>& items, const Affine& toPixels,
             ImageCache& images) {
  for (const DrawItem& item : items) {
    if (item.color.a <= 0) continue;
    const Image* img = nullptr;
    if (item.image >= 0) {
      img = images.image(item.image);
      if (!img) continue;
    }
    out.push_back({img, toPixels * item.xf, item.color});
  }
}

// Rows per band: small enough that threads share the work evenly.
constexpr int kBandRows = 32;

}  // namespace

void drawRenderList(Framebuffer& fb, const RenderList& list, ImageCache& images, const Letterbox& box,
                    RowWorkers* workers) {
  const uint32_t bar = opaqueColor(kLetterboxBarColor);
  const ViewportRect& vp = box.viewport();
  const PixelRect view{std::max(vp.x, 0), std::max(vp.y, 0), std::min(vp.x + vp.w, fb.width),
                       std::min(vp.y + vp.h, fb.height)};
  if (vp.w <= 0 || vp.h <= 0 || view.empty()) {
    fillRect(fb, {0, 0, fb.width, fb.height}, bar);
    return;
  }
  images.setScale(box.scale());
  images.prepare(list);
  // The screen is opaque whatever alpha the scene's camera colour has.
  const uint32_t clear = opaqueColor(list.clear);

  // Design pixels (origin top-left, y down) -> drawable pixels.
  const float sx = vp.w / kDesignWidth, sy = vp.h / kDesignHeight;
  const Affine designToPixels{sx, 0, 0, sy, static_cast<float>(vp.x), static_cast<float>(vp.y)};

  // World: 1080 design pixels are 2 * cameraSize world units, y up, centred on the camera.
  const float k = list.cameraSize > 0 ? (kDesignHeight / 2) / list.cameraSize : 0;
  const Affine worldToDesign{k, 0, 0, -k, kDesignWidth / 2 - list.cameraPos.x * k,
                             kDesignHeight / 2 + list.cameraPos.y * k};
  // UI: design pixels with the origin at the centre, y up, above the world.
  const Affine uiToDesign{1, 0, 0, -1, kDesignWidth / 2, kDesignHeight / 2};
  std::vector<Quad> quads;
  quads.reserve(list.world.size() + list.ui.size());
  collect(quads, list.world, designToPixels * worldToDesign, images);
  collect(quads, list.ui, designToPixels * uiToDesign, images);

  // Every band draws all quads in order, clipped to its rows.
  auto band = [&](int i) {
    const PixelRect rows{0, i * kBandRows, fb.width, std::min(fb.height, (i + 1) * kBandRows)};
    fillRect(fb, rows, bar);
    const PixelRect clip{view.x0, std::max(view.y0, rows.y0), view.x1, std::min(view.y1, rows.y1)};
    if (clip.empty()) return;
    fillRect(fb, clip, clear);
    for (const Quad& q : quads) drawQuad(fb, clip, q.image, q.toPixels, q.color);
  };
  const int bands = (fb.height + kBandRows - 1) / kBandRows;
  if (workers) {
    workers->run(bands, band);
  } else {
    for (int i = 0; i < bands; ++i) band(i);
  }
}

}  // namespace rt::raster
