#include "platform/render/raster/draw_list.h"

#include <algorithm>
#include <cstring>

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

// Quads of the items from `items`, and how many of them come from its first `prefix`.
size_t collect(std::vector<Quad>& out, const std::vector<DrawItem>& items, const Affine& toPixels,
               const PixelRect& view, ImageCache& images, size_t prefix) {
  size_t below = 0;
  for (size_t k = 0; k < items.size(); ++k) {
    const DrawItem& item = items[k];
    if (k == prefix) below = out.size();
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
  return prefix >= items.size() ? out.size() : below;
}

bool sameItems(const DrawItem* a, const DrawItem* b, size_t n) { return n == 0 || std::memcmp(a, b, n * sizeof *a) == 0; }

size_t commonPrefix(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b) {
  const size_t n = std::min(a.size(), b.size());
  size_t k = 0;
  while (k < n && sameItems(&a[k], &b[k], 1)) ++k;
  return k;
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

size_t Backdrop::steadyPrefix(const RenderList& list, const std::vector<DrawItem>& world,
                              const std::vector<DrawItem>& ui) {
  const size_t kw = commonPrefix(list.world, world);
  if (kw < list.world.size() || kw < world.size()) return kw;
  return kw + commonPrefix(list.ui, ui);
}

bool Backdrop::holds(const RenderList& list, const Affine& world, const Affine& ui, int w, int h) const {
  auto sameBytes = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  if (!valid_ || pixels_.width != w || pixels_.height != h || list.scene != scene_ || !sameBytes(world, worldView_) ||
      !sameBytes(ui, uiView_) || !sameBytes(list.clear, clear_))
    return false;
  if (list.world.size() < world_.size() || !sameItems(list.world.data(), world_.data(), world_.size())) return false;
  // UI items count only over the very same world.
  if (ui_.empty()) return true;
  return list.world.size() == world_.size() && list.ui.size() >= ui_.size() &&
         sameItems(list.ui.data(), ui_.data(), ui_.size());
}

void drawRenderList(Framebuffer& fb, const RenderList& list, ImageCache& images, const Letterbox& box,
                    const std::vector<PixelRect>& regions, RowWorkers* workers, Backdrop* backdrop) {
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

  // The first items that held still a while are drawn into the backdrop, once.
  if (backdrop) {
    Backdrop& b = *backdrop;
    b.steady_.push_back(Backdrop::steadyPrefix(list, b.lastWorld_, b.lastUi_));
    if (b.steady_.size() > static_cast<size_t>(Backdrop::kSteadyFrames)) b.steady_.erase(b.steady_.begin());
    b.lastWorld_.assign(list.world.begin(), list.world.end());
    b.lastUi_.assign(list.ui.begin(), list.ui.end());
    ++b.sinceDrawn_;
    const size_t steady = *std::min_element(b.steady_.begin(), b.steady_.end());
    const bool holds = b.holds(list, rv.world, rv.ui, fb.width, fb.height);
    if (!holds) b.valid_ = false;
    if (b.steady_.size() == static_cast<size_t>(Backdrop::kSteadyFrames) && b.sinceDrawn_ >= Backdrop::kSteadyFrames &&
        steady > 0 && (!holds || steady > b.items())) {
      RenderList bottom;
      bottom.clear = list.clear;
      bottom.cameraPos = list.cameraPos;
      bottom.cameraSize = list.cameraSize;
      bottom.scene = list.scene;
      const size_t kw = std::min(steady, list.world.size());
      bottom.world.assign(list.world.begin(), list.world.begin() + static_cast<std::ptrdiff_t>(kw));
      bottom.ui.assign(list.ui.begin(), list.ui.begin() + static_cast<std::ptrdiff_t>(steady - kw));
      if (b.pixels_.width != fb.width || b.pixels_.height != fb.height) b.pixels_.resize(fb.width, fb.height);
      drawRenderList(b.pixels_, bottom, images, box, {PixelRect{0, 0, fb.width, fb.height}}, workers, nullptr);
      b.world_ = std::move(bottom.world);
      b.ui_ = std::move(bottom.ui);
      b.worldView_ = rv.world;
      b.uiView_ = rv.ui;
      b.clear_ = list.clear;
      b.scene_ = list.scene;
      b.valid_ = true;
      b.sinceDrawn_ = 0;
    }
  }
  const Framebuffer* under = backdrop && backdrop->valid_ ? &backdrop->pixels_ : nullptr;

  // The UI lies above the world.
  std::vector<Quad> quads;
  quads.reserve(list.world.size() + list.ui.size());
  const size_t worldBelow = under ? backdrop->world_.size() : 0, uiBelow = under ? backdrop->ui_.size() : 0;
  size_t below = collect(quads, list.world, rv.world, view, images, worldBelow);
  if (uiBelow > 0) below = collect(quads, list.ui, rv.ui, view, images, uiBelow);
  else collect(quads, list.ui, rv.ui, view, images, 0);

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
  for (size_t k = below; k < quads.size(); ++k) {
    Quad& q = quads[k];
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
    // What the backdrop holds is copied from it.
    size_t first = quads.size();
    while (first > below && !hides(quads[first - 1])) --first;
    if (first > below) {
      --first;
    } else if (under) {
      for (int y = clip.y0; y < clip.y1; ++y)
        std::memcpy(fb.row(y) + clip.x0, under->row(y) + clip.x0, static_cast<size_t>(clip.x1 - clip.x0) * 4);
    } else {
      fillRect(fb, clip, clear);
    }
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
