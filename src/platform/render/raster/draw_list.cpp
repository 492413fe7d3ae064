#include "platform/render/raster/draw_list.h"

#include <algorithm>

#include "platform/base/letterbox.h"
#include "platform/render/raster/framebuffer.h"
#include "platform/render/raster/image_cache.h"
#include "platform/render/raster/quad.h"
#include "platform/render/raster/row_workers.h"
#include "platform/render/raster/sample_cache.h"
#include "platform/render/render_list.h"
#include "platform/render/render_view.h"

namespace rt::raster {

namespace {

uint32_t opaqueColor(Color c) {
  auto ch = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return 0xFF000000u | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
}

void fillRect(Framebuffer& fb, const PixelRect& r, uint32_t color) {
  if (r.empty()) return;
  for (int y = r.y0; y < r.y1; ++y) std::fill(fb.row(y) + r.x0, fb.row(y) + r.x1, color);
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool overlap(const PixelRect& a, const PixelRect& b) { return !intersect(a, b).empty(); }

// One item ready to draw: its image resolved (the cache is not touched from the bands), and
// the pixels it may touch, so a small region skips what lies elsewhere.
struct Quad {
  const Image* image;
  Affine toPixels;
  Color color;
  PixelRect bounds;
  const SampledQuad* sampled = nullptr;  // kept samples to copy, when it has them
};

void collect(std::vector<Quad>& out, const std::vector<DrawItem>& items, const Affine& toPixels,
             const PixelRect& view, ImageCache& images) {
  for (const DrawItem& item : items) {
    if (item.color.a <= 0) continue;
    const Image* img = nullptr;
    if (item.image >= 0) {
      img = images.image(item.image);
      if (!img) continue;
    }
    const Affine m = toPixels * item.xf;
    const PixelRect bounds = pixelBounds(m, view);
    if (!bounds.empty()) out.push_back({img, m, item.color, bounds, nullptr});
  }
}

// Rows per band: small enough that threads share the work evenly.
constexpr int kBandRows = 32;
// Regions smaller than this are drawn on the calling thread: waking the others costs more.
constexpr int64_t kThreadedPixels = 128 * 1024;

}  // namespace

void drawRenderList(Framebuffer& fb, const RenderList& list, ImageCache& images, const Letterbox& box,
                    RowWorkers* workers) {
  drawRenderList(fb, list, images, box, {PixelRect{0, 0, fb.width, fb.height}}, workers);
}

void drawRenderList(Framebuffer& fb, const RenderList& list, ImageCache& images, const Letterbox& box,
                    const std::vector<PixelRect>& regions, RowWorkers* workers) {
  const uint32_t bar = opaqueColor(kLetterboxBarColor);
  const PixelRect whole{0, 0, fb.width, fb.height};
  const RenderView rv = renderView(list, box);
  const PixelRect view = intersect(rv.clip, whole);
  if (view.empty()) {
    for (const PixelRect& r : regions) fillRect(fb, intersect(r, whole), bar);
    return;
  }
  images.setScale(box.scale());
  images.prepare(list);
  // The screen is opaque whatever alpha the scene's camera colour has.
  const uint32_t clear = opaqueColor(list.clear);

  // The UI lies above the world.
  std::vector<Quad> quads;
  quads.reserve(list.world.size() + list.ui.size());
  collect(quads, list.world, rv.world, view, images);
  collect(quads, list.ui, rv.ui, view, images);

  // Bands of rows of each region; every band draws, in order, the quads that reach it.
  std::vector<PixelRect> bands;
  int64_t pixels = 0;
  for (const PixelRect& region : regions) {
    const PixelRect r = intersect(region, whole);
    if (r.empty()) continue;
    pixels += int64_t{r.x1 - r.x0} * (r.y1 - r.y0);
    for (int y = r.y0; y < r.y1; y += kBandRows) bands.push_back({r.x0, y, r.x1, std::min(r.y1, y + kBandRows)});
  }
  // Sampled art that stays put is sampled once and copied after (here, before the bands
  // share the drawing out, so they only read the cache).
  SampleCache& samples = images.samples();
  samples.begin(view);
  for (Quad& q : quads) {
    if (!q.image || !samplesArt(q.image, q.toPixels)) continue;
    const bool drawn = std::any_of(regions.begin(), regions.end(), [&](const PixelRect& r) {
      return overlap(intersect(r, view), q.bounds);
    });
    if (drawn) q.sampled = samples.find(*q.image, q.toPixels, q.bounds);
  }
  auto band = [&](int i) {
    const PixelRect& rows = bands[static_cast<size_t>(i)];
    const PixelRect clip = intersect(view, rows);
    if (clip.empty()) {
      fillRect(fb, rows, bar);
      return;
    }
    // The bars beside the design space; the rows above or below it are whole bands of bars.
    fillRect(fb, {rows.x0, clip.y0, clip.x0, clip.y1}, bar);
    fillRect(fb, {clip.x1, clip.y0, rows.x1, clip.y1}, bar);
    fillRect(fb, {rows.x0, rows.y0, rows.x1, clip.y0}, bar);
    fillRect(fb, {rows.x0, clip.y1, rows.x1, rows.y1}, bar);
    // Nothing under the last quad that covers the band opaquely can show (a full-screen
    // background, a transition overlay): drawing starts there.
    auto hides = [&](const Quad& q) {
      return overlap(q.bounds, clip) && coversRect(clip, q.image, q.toPixels, q.color);
    };
    size_t first = quads.size();
    while (first > 0 && !hides(quads[first - 1])) --first;
    if (first == 0) fillRect(fb, clip, clear);
    else --first;
    for (size_t k = first; k < quads.size(); ++k) {
      const Quad& q = quads[k];
      if (!overlap(q.bounds, clip)) continue;
      if (q.sampled) drawSampled(fb, clip, *q.sampled, q.color);
      else drawQuad(fb, clip, q.image, q.toPixels, q.color);
    }
  };
  const int count = static_cast<int>(bands.size());
  if (workers && pixels >= kThreadedPixels) {
    workers->run(count, band);
  } else {
    for (int i = 0; i < count; ++i) band(i);
  }
}

}  // namespace rt::raster
