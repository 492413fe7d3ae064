// Drawing a render list: the bars, the clear and every quad come out as drawing each quad in
// turn over the cleared screen would make them, also where the drawing skips what an opaque
// quad hides.
#include <gtest/gtest.h>

#include <vector>

#include "platform/load/assets.h"
#include "platform/base/letterbox.h"
#include "platform/render/raster/draw_list.h"
#include "platform/render/raster/framebuffer.h"
#include "platform/render/raster/image_cache.h"
#include "platform/render/raster/quad.h"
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

}  // namespace
}  // namespace rt::raster
