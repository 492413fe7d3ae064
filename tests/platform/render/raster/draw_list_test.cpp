// Drawing a render list: the bars, the clear and every quad come out as drawing each quad in
// turn over the cleared screen would make them, also where the drawing skips what an opaque
// quad hides, and where art sampled in earlier drawings is copied from what was kept.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/load/assets.h"
#include "platform/base/letterbox.h"
#include "platform/render/raster/draw_list.h"
#include "platform/render/raster/framebuffer.h"
#include "platform/render/raster/image_cache.h"
#include "platform/render/raster/image.h"
#include "platform/render/raster/quad.h"
#include "platform/render/raster/sample_cache.h"
#include "platform/render/damage.h"
#include "platform/render/render_list.h"
#include "platform/render/render_view.h"

namespace rt::raster {
namespace {

// The plain way: the bars and the clear of an empty list, then every quad over them in order.
Framebuffer reference(const RenderList& list, ImageCache& images, int w, int h) {
  const Letterbox box(w, h, w, h);
  Framebuffer fb;
  fb.resize(w, h);
  RenderList empty;
  empty.clear = list.clear;
  drawRenderList(fb, empty, images, box);
  const RenderView rv = renderView(list, box);
  for (const DrawItem& i : list.world) drawQuad(fb, rv.clip, nullptr, rv.world * i.xf, i.color);
  for (const DrawItem& i : list.ui) drawQuad(fb, rv.clip, nullptr, rv.ui * i.xf, i.color);
  return fb;
}

TEST(DrawList, QuadsHiddenUnderAnOpaqueCoverLeaveThePixelsOfDrawingThemAll) {
  const DrawItem below{-1, Affine::trs({0.3f, -0.2f}, 20, {4, 3}), {0.9f, 0.2f, 0.1f, 0.7f}};
  const DrawItem above{-1, Affine::trs({-200, 100}, -15, {500, 300}), {0.1f, 0.3f, 0.9f, 0.5f}};
  struct Case { const char* what; DrawItem cover; };
  const Case cases[] = {
      {"the whole screen", {-1, Affine::trs({0, 0}, 0, {1920, 1080}), {0.2f, 0.7f, 0.3f, 1}}},
      {"its left part", {-1, Affine::trs({-500, 0}, 0, {920, 1080}), {0.2f, 0.7f, 0.3f, 1}}},
      {"a band across", {-1, Affine::trs({0, 37.3f}, 0, {1920, 301.7f}), {0.2f, 0.7f, 0.3f, 1}}},
      {"all but a sliver", {-1, Affine::trs({0.2f, 0}, 0, {1919.6f, 1079.4f}), {0.2f, 0.7f, 0.3f, 1}}},
      {"slightly turned", {-1, Affine::trs({0, 0}, 0.05f, {1920, 1080}), {0.2f, 0.7f, 0.3f, 1}}},
      {"nearly opaque", {-1, Affine::trs({0, 0}, 0, {1920, 1080}), {0.2f, 0.7f, 0.3f, 0.99f}}},
  };
  AssetCatalog assets;
  ImageCache images(assets);
  for (const Case& c : cases) {
    RenderList list;
    list.clear = {0.8f, 0.7f, 0.6f, 1};
    list.world.push_back(below);
    list.ui = {c.cover, above};
    // Exactly the design's shape, bars at the sides, bars above and below.
    for (auto [w, h] : {std::pair{480, 270}, std::pair{500, 220}, std::pair{320, 260}}) {
      Framebuffer drawn;
      drawn.resize(w, h);
      std::fill(drawn.pixels.begin(), drawn.pixels.end(), 0xFF123456u);  // the last frame
      drawRenderList(drawn, list, images, Letterbox(w, h, w, h));
      const Framebuffer want = reference(list, images, w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(drawn.row(y)[x], want.row(y)[x]) << c.what << ", " << w << "x" << h << " at " << x << "," << y;
    }
  }
}

// Frames of art at sizes not its own, some of it staying put (one fading in and out) under a
// sprite that moves and another that grows: redrawn in the damaged rectangles with what was
// kept from drawing to drawing, each comes out as drawing it whole with nothing kept.
TEST(DrawList, ArtSampledAgainWhereItWasDrawsFromWhatWasKeptAsSamplingDoes) {
  AssetCatalog assets;
  std::string error;
  ASSERT_TRUE(assets.scan(std::string(COOKGAME_TEST_DIR) + "/fixtures/platform/assets", error)) << error;
  const int wide = assets.image("wide")->index, box = assets.image("box")->index;
  constexpr int kW = 500, kH = 300;
  const Letterbox view(kW, kH, kW, kH);
  ImageCache kept(assets), fresh(assets);
  DamageTracker damage;
  Framebuffer partial;
  partial.resize(kW, kH);
  for (int frame = 0; frame < 12; ++frame) {
    const float f = static_cast<float>(frame);
    RenderList list;
    list.clear = {0.8f, 0.7f, 0.6f, 1};
    list.ui = {
        {wide, Affine::trs({-40.3f, 20.2f}, 0, {313.7f, 78.9f}), {1, 1, 1, 1}},
        {wide, Affine::trs({35.1f, -30.6f}, 0, {310.2f, 77.5f}), {1, 1, 1, 0.5f + 0.04f * f}},
        {box, Affine::trs({120.4f, 60.8f}, 17, {150.3f, 150.3f}), {0.9f, 0.5f, 0.7f, 1}},
        {box, Affine::trs({-300 + 41.3f * f, 10.6f}, 0, {200.1f, 200.1f}), {1, 1, 1, 1}},
        {box, Affine::trs({200.2f, -200.7f}, 0, {60.3f + 11.1f * f, 60.3f + 11.1f * f}), {1, 1, 1, 0.9f}},
    };
    const Damage& d = damage.update(list, view, kW, kH);
    if (d.full) drawRenderList(partial, list, kept, view);
    else drawRenderList(partial, list, kept, view, d.rects);
    Framebuffer whole;
    whole.resize(kW, kH);
    fresh.samples().clear();  // nothing kept from the drawing before
    drawRenderList(whole, list, fresh, view);
    ASSERT_EQ(fresh.samples().size(), 0u);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_EQ(partial.row(y)[x], whole.row(y)[x]) << "frame " << frame << " at " << x << "," << y;
  }
  // The three that stay put, kept; the other two change every frame and are sampled as drawn.
  EXPECT_EQ(kept.samples().size(), 3u);
  // Art decoded at another scale is other art.
  kept.setScale(0.5f);
  EXPECT_EQ(kept.samples().size(), 0u);
}

// A list whose first items hold still draws them into the backdrop once and copies it after:
// every frame comes out as drawing it whole. A change under the top items stops the backdrop
// from being used at once, until the items hold still again.
TEST(DrawList, ABackdropOfTheItemsThatHoldStillGivesTheWholeDrawingsPixels) {
  AssetCatalog assets;
  std::string error;
  ASSERT_TRUE(assets.scan(std::string(COOKGAME_TEST_DIR) + "/fixtures/platform/assets", error)) << error;
  const int wide = assets.image("wide")->index, box = assets.image("box")->index;
  constexpr int kW = 400, kH = 240;
  const Letterbox view(kW, kH, kW, kH);
  ImageCache images(assets), fresh(assets);
  DamageTracker damage;
  Backdrop backdrop;
  Framebuffer partial;
  partial.resize(kW, kH);
  std::vector<size_t> held;
  for (int frame = 0; frame < 100; ++frame) {
    const float f = static_cast<float>(frame);
    RenderList list;
    list.clear = {0.8f, 0.7f, 0.6f, 1};
    // The backdrop's world: still art, then (from frame 50 on) one that changes colour once.
    list.world = {{-1, Affine::trs({0.2f, 0.1f}, 0, {5, 3}), {0.3f, 0.6f, 0.9f, 1}},
                  {-1, Affine::trs({-1.3f, -0.4f}, 30, {2, 1}), {0.9f, 0.2f, 0.1f, frame < 50 ? 0.6f : 0.7f}}};
    list.ui = {
        {wide, Affine::trs({-40.3f, 20.2f}, 0, {313.7f, 78.9f}), {1, 1, 1, 0.8f}},
        {box, Affine::trs({-300 + 11.3f * f, 10.6f}, 0, {200.1f, 200.1f}), {1, 1, 1, 1}},
        {box, Affine::trs({200.2f, -200.7f}, 0, {60.3f + 3.1f * f, 60.3f}), {1, 0.5f, 1, 0.9f}},
    };
    const Damage& d = damage.update(list, view, kW, kH);
    drawRenderList(partial, list, images, view, d.full ? std::vector<PixelRect>{{0, 0, kW, kH}} : d.rects, nullptr,
                   &backdrop);
    held.push_back(backdrop.items());
    Framebuffer whole;
    whole.resize(kW, kH);
    drawRenderList(whole, list, fresh, view);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_EQ(partial.row(y)[x], whole.row(y)[x]) << "frame " << frame << " at " << x << "," << y;
  }
  // The two world items and the still UI art, after they held still long enough.
  EXPECT_EQ(held[Backdrop::kSteadyFrames - 2], 0u);
  EXPECT_EQ(held[Backdrop::kSteadyFrames], 3u);
  EXPECT_EQ(held[49], 3u);
  EXPECT_EQ(held[50], 0u);  // the second world item changed
  EXPECT_EQ(held[99], 3u);
}

// The cache holds at most its pixels: a quad that does not fit beside those in use is sampled
// as drawn, and takes the room of the one used longest ago once that is not in use.
TEST(SampleCache, KeepsAtMostItsPixelsLettingTheOldestGo) {
  const int w = 1200, h = 1000;
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 200);
  const Image art = makeImage(rgba.data(), w, h, 1);
  const PixelRect view{0, 0, 1300, 1100};
  const PixelRect bounds{0, 0, 1190, 1000};
  const Affine a{1187.3f, 0, 0, -990.2f, 594.1f, 500.2f}, b{1186.3f, 0, 0, -991.2f, 594.6f, 500.1f};
  ASSERT_TRUE(samplesArt(&art, a) && samplesArt(&art, b));
  ASSERT_GT(2 * size_t{1190} * 1000, SampleCache::kMaxPixels);
  SampleCache cache;
  cache.begin(view);
  EXPECT_EQ(cache.find(art, a, bounds), nullptr);  // first seen
  EXPECT_EQ(cache.find(art, b, bounds), nullptr);
  cache.begin(view);
  EXPECT_NE(cache.find(art, a, bounds), nullptr);  // seen again: kept
  EXPECT_EQ(cache.find(art, b, bounds), nullptr);  // no room beside a, which is in use
  EXPECT_EQ(cache.size(), 1u);
  cache.begin(view);
  const SampledQuad* q = cache.find(art, b, bounds);  // a is not in use now: b takes its room
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_LE(cache.pixels(), SampleCache::kMaxPixels);
  EXPECT_EQ(cache.pixels(), q->pixels.size());
  // Another view lets go of everything.
  cache.begin({0, 0, 640, 480});
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.pixels(), 0u);
}

}  // namespace
}  // namespace rt::raster
