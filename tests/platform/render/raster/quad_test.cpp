// The software rasterizer on its own: which pixels a quad covers, texel-exact copies, bilinear
// sampling of turned art, premultiplied edges, art enlarged at load, opaque cover, samples kept
// and copied, clear margins skipped, and bands on threads drawing the same picture; spans drawn
// with vector instructions as pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/raster/framebuffer.h"
#include "platform/render/raster/image.h"
#include "platform/render/raster/quad.h"
#include "platform/render/raster/row_workers.h"

namespace rt::raster {
namespace {

constexpr uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;

// A w x h image from straight-alpha RGBA bytes made by `px(x, y, out)`.
template <class F>
Image image(int w, int h, F px, float scale = 1) {
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px(x, y, &rgba[(static_cast<size_t>(y) * w + x) * 4]);
  return makeImage(rgba.data(), w, h, scale);
}

// The unit quad as the rectangle [x, x + w) x [y, y + h) of pixels.
Affine rect(float x, float y, float w, float h) { return {w, 0, 0, h, x + w / 2, y + h / 2}; }

TEST(Quad, CoversThePixelsWhoseCentresAreInsideAndSharedEdgesBlendOnce) {
  Framebuffer fb;
  fb.resize(16, 8);
  const PixelRect all{0, 0, 16, 8};
  // Two half-transparent quads meeting at x = 5.5: each pixel is blended by exactly one.
  drawQuad(fb, all, nullptr, rect(1.5f, 2, 4, 4), {1, 1, 1, 0.5f});
  drawQuad(fb, all, nullptr, rect(5.5f, 2, 4, 4), {1, 1, 1, 0.5f});
  // Pixel centres x + 0.5 in [1.5, 5.5) and [5.5, 9.5).
  for (int x = 0; x < 16; ++x) {
    const uint32_t want = x >= 1 && x < 9 ? 0xFF7F7F7Fu : kBlack;
    EXPECT_EQ(fb.row(3)[x], want) << "x " << x;
  }
  EXPECT_EQ(fb.row(1)[4], kBlack);
  EXPECT_EQ(fb.row(6)[4], kBlack);
  // Clipping keeps everything outside the clip as it was.
  drawQuad(fb, {0, 0, 3, 8}, nullptr, rect(0, 0, 16, 8), {1, 0, 0, 1});
  EXPECT_EQ(fb.row(3)[2], 0xFFFF0000u);
  EXPECT_EQ(fb.row(3)[3], 0xFF7F7F7Fu);
}

// Transforms far past any screen (a huge position or size, a nested scale) draw what lies on
// the screen, or nothing; never a conversion of a float too large for an int.
TEST(Quad, HugeAndNonFiniteTransformsDrawOnlyWhatIsOnScreen) {
  const Image img = image(4, 4, [](int, int, unsigned char* p) { p[0] = p[1] = p[2] = p[3] = 255; });
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case { const char* what; Affine m; bool covers; };
  const Case cases[] = {
      {"far away", rect(1e30f, 1e30f, 4, 4), false},
      {"far above and below", rect(6, -1e30f, 4, 2e30f), true},
      {"huge", {1e30f, 0, 0, 1e30f, 8, 4}, true},
      {"huge and turned", {7e29f, 7e29f, -7e29f, 7e29f, 8, 4}, true},
      {"thinner than any pixel", {1e-30f, 0, 0, 1e-30f, 8, 4}, false},
      {"infinite", {inf, 0, 0, inf, 8, 4}, false},
      {"not a number", {nan, 0, 0, 4, 8, 4}, false},
      {"at an infinite place", rect(inf, 2, 4, 4), false},
  };
  for (const Case& c : cases) {
    for (const Image* art : {static_cast<const Image*>(nullptr), &img}) {
      Framebuffer fb;
      fb.resize(16, 8);
      drawQuad(fb, {0, 0, 16, 8}, art, c.m, {1, 1, 1, 1});
      if (c.covers) EXPECT_EQ(fb.row(4)[8], kWhite) << c.what;
      else EXPECT_EQ(fb.row(4)[8], kBlack) << c.what;
    }
  }
}

TEST(Quad, ArtAtItsSizeIsCopiedTexelForTexelAndFlipsAndTurnsSampleTheRightSide) {
  // Left half red, right half blue; top row green.
  const Image img = image(8, 8, [](int x, int y, unsigned char* p) {
    p[0] = x < 4 ? 255 : 0, p[1] = y == 0 ? 255 : 0, p[2] = x < 4 ? 0 : 255, p[3] = 255;
  });
  Framebuffer fb;
  fb.resize(16, 16);
  const PixelRect all{0, 0, 16, 16};
  // Image top row at unit y = +0.5: a y-down pixel mapping flips the quad, not the art.
  Affine m = rect(4, 4, 8, -8);
  m.ty = 8;
  drawQuad(fb, all, &img, m, {});
  EXPECT_EQ(fb.row(4)[5], 0xFFFFFF00u);  // top row: red + green
  EXPECT_EQ(fb.row(8)[5], 0xFFFF0000u);
  EXPECT_EQ(fb.row(8)[10], 0xFF0000FFu);
  EXPECT_EQ(fb.row(3)[5], kBlack);
  // Mirrored in x: blue on the left.
  fb.resize(16, 16);
  m.a = -8;
  drawQuad(fb, all, &img, m, {});
  EXPECT_EQ(fb.row(8)[5], 0xFF0000FFu);
  EXPECT_EQ(fb.row(8)[10], 0xFFFF0000u);
  // Turned a quarter (sampled): the art's top row is the left column, its red half below.
  fb.resize(16, 16);
  const Affine turned{0, -8, -8, 0, 8, 8};  // unit x -> pixel -y, unit y -> pixel -x
  drawQuad(fb, all, &img, turned, {});
  EXPECT_EQ(fb.row(10)[4], 0xFFFFFF00u);
  EXPECT_EQ(fb.row(10)[8], 0xFFFF0000u);
  EXPECT_EQ(fb.row(5)[8], 0xFF0000FFu);
  EXPECT_EQ(fb.row(5)[3], kBlack);
}

TEST(Quad, ShrunkArtWithClearSurroundsHasNoDarkFringeAndTintsMultiply) {
  // A white disc-like square in clear black surroundings, shrunk to 2/3.
  const Image img = image(12, 12, [](int x, int y, unsigned char* p) {
    const bool in = x >= 3 && x < 9 && y >= 3 && y < 9;
    p[0] = p[1] = p[2] = in ? 255 : 0, p[3] = in ? 255 : 0;
  }, 2.0f / 3);
  ASSERT_EQ(img.width, 8);
  EXPECT_FALSE(img.opaque);
  Framebuffer fb;
  fb.resize(8, 8);
  std::fill(fb.pixels.begin(), fb.pixels.end(), kWhite);
  drawQuad(fb, {0, 0, 8, 8}, &img, rect(0, 0, 8, 8), {});
  for (uint32_t p : fb.pixels) EXPECT_EQ(p, kWhite) << std::hex << p;  // white over white stays white
  fb.resize(8, 8);
  drawQuad(fb, {0, 0, 8, 8}, &img, rect(0, 0, 8, 8), {1, 0.5f, 0, 1});
  EXPECT_EQ(fb.row(4)[4], 0xFFFF7F00u);
}

// A redraw of damaged rectangles must give the pixels the whole drawing gives, so where a row
// samples cannot depend on where the clip cuts it.
TEST(Quad, APixelComesOutTheSameWhicheverClipItIsDrawnIn) {
  const Image art = image(13, 9, [](int x, int y, unsigned char* p) {
    p[0] = static_cast<unsigned char>(x * 19), p[1] = static_cast<unsigned char>(y * 27),
    p[2] = static_cast<unsigned char>((x * y * 7) & 255), p[3] = static_cast<unsigned char>(128 + x * 9);
  });
  struct Case { const char* what; Affine m; Color tint; };
  const Case cases[] = {
      {"shrunk and turned", Affine::trs({20.3f, 17.7f}, 23, {9.3f, 6.1f}), {}},
      {"enlarged, tinted", Affine::trs({24.6f, 15.2f}, -71, {31.7f, 19.9f}), {1, 0.5f, 0.25f, 0.8f}},
      // Nearly the art's own size: copied texel for texel, one step a pixel.
      {"copied", Affine{13.004f, 0, 0, -9.003f, 21.37f, 14.81f}, {}},
      {"copied, flipped", Affine{-13.004f, 0, 0, -9.003f, 30.61f, 12.2f}, {1, 1, 1, 0.6f}},
      {"solid", Affine::trs({11.1f, 9.9f}, 37, {14.2f, 5.3f}), {0.2f, 0.9f, 0.4f, 0.7f}},
  };
  for (const Case& c : cases) {
    Framebuffer whole, tiled;
    whole.resize(48, 32);
    tiled.resize(48, 32);
    const Image* img = std::string(c.what) == "solid" ? nullptr : &art;
    drawQuad(whole, {0, 0, 48, 32}, img, c.m, c.tint);
    for (int y = 0; y < 32; y += 5)
      for (int x = 0; x < 48; x += 7) drawQuad(tiled, {x, y, x + 7, y + 5}, img, c.m, c.tint);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 48; ++x) ASSERT_EQ(whole.row(y)[x], tiled.row(y)[x]) << c.what << " at " << x << "," << y;
  }
}

// Art enlarged once at load and then copied must look as the art sampled while drawing did:
// the same bilinear weights, within one step per channel for their rounding.
TEST(Quad, ArtEnlargedAtLoadAndCopiedMatchesSamplingTheArtWithinOne) {
  auto px = [](int x, int y, unsigned char* p) {
    p[0] = static_cast<unsigned char>(x * 23), p[1] = static_cast<unsigned char>(y * 31),
    p[2] = static_cast<unsigned char>((x * y * 11) & 255), p[3] = static_cast<unsigned char>(x < 2 ? 0 : 100 + x * 12);
  };
  const Image art = image(12, 6, px);
  for (float scale : {4.0f / 3, 2.0f, 1.5f}) {
    const Image big = image(12, 6, px, scale);
    ASSERT_EQ(big.width, std::lround(12 * scale));
    ASSERT_EQ(big.height, std::lround(6 * scale));
    Framebuffer copied, sampled;
    copied.resize(40, 20);
    sampled.resize(40, 20);
    // At a whole pixel, the enlarged size: a copy; the original art is stretched and sampled.
    drawQuad(copied, {0, 0, 40, 20}, &big, rect(3, 2, big.width, big.height), {});
    drawQuad(sampled, {0, 0, 40, 20}, &art, rect(3, 2, big.width, big.height), {});
    int worst = 0;
    for (size_t i = 0; i < copied.pixels.size(); ++i)
      for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>((copied.pixels[i] >> shift) & 255) -
                                         static_cast<int>((sampled.pixels[i] >> shift) & 255)));
    EXPECT_LE(worst, 1) << "scale " << scale;
  }
}

// A quad that covers a rectangle opaquely sets every pixel of it whatever lay beneath; every
// other kind of quad must not claim to, or what shows through it would be lost.
TEST(Quad, OnlyOpaqueUnturnedQuadsThatReachPastTheRectangleCoverIt) {
  const Image opaque = image(8, 6, [](int x, int y, unsigned char* p) {
    p[0] = static_cast<unsigned char>(x * 30), p[1] = static_cast<unsigned char>(y * 40), p[2] = 90, p[3] = 255;
  });
  const Image clear = image(8, 6, [](int, int, unsigned char* p) { p[0] = p[1] = p[2] = 200, p[3] = 254; });
  const PixelRect r{4, 3, 12, 9};
  struct Case { const char* what; const Image* img; Affine m; Color tint; bool covers; };
  const Case cases[] = {
      {"solid, larger", nullptr, rect(2, 1, 12, 10), {0.3f, 0.6f, 0.9f, 1}, true},
      {"solid, exactly", nullptr, rect(4, 3, 8, 6), {1, 0, 0, 1}, true},
      {"solid, a pixel short", nullptr, rect(5, 3, 7, 6), {1, 0, 0, 1}, false},
      {"solid, see-through", nullptr, rect(2, 1, 12, 10), {1, 0, 0, 0.99f}, false},
      {"copy, exactly", &opaque, rect(4, 3, 8, 6), {}, true},
      {"copy, a fraction off", &opaque, rect(4.2f, 3.1f, 8, 6), {}, true},
      {"copy, a pixel off", &opaque, rect(4, 4, 8, 6), {}, false},
      {"copy, mirrored", &opaque, {-8, 0, 0, -6, 8, 6}, {}, true},
      {"copy, tinted", &opaque, rect(4, 3, 8, 6), {0.5f, 1, 1, 1}, true},
      {"copy, faded", &opaque, rect(4, 3, 8, 6), {1, 1, 1, 0.9f}, false},
      {"copy of art with alpha", &clear, rect(4, 3, 8, 6), {}, false},
      {"sampled, larger", &opaque, rect(0, 0, 16, 12), {}, true},
      {"sampled, mirrored", &opaque, {-16, 0, 0, -12, 8, 6}, {}, true},
      {"sampled, a pixel short", &opaque, rect(5, 0, 16, 12), {}, false},
      {"sampled, faded", &opaque, rect(0, 0, 16, 12), {1, 1, 1, 0.9f}, false},
      {"sampled, a span too long to trust", &opaque, rect(-10000, 0, 20016, 12), {}, false},
      {"turned", &opaque, Affine::trs({8, 6}, 1, {14, 12}), {}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(coversRect(r, c.img, c.m, c.tint), c.covers) << c.what;
    if (!c.covers) continue;
    Framebuffer overBlack, overWhite;
    overBlack.resize(16, 12);
    overWhite.resize(16, 12);
    std::fill(overWhite.pixels.begin(), overWhite.pixels.end(), kWhite);
    drawQuad(overBlack, r, c.img, c.m, c.tint);
    drawQuad(overWhite, r, c.img, c.m, c.tint);
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x) ASSERT_EQ(overBlack.row(y)[x], overWhite.row(y)[x]) << c.what << " at " << x << "," << y;
  }
}

// Opaque art whose every texel differs from its neighbours.
Image patternedOpaqueArt() {
  return image(37, 23, [](int x, int y, unsigned char* p) {
    p[0] = static_cast<unsigned char>(x * 7), p[1] = static_cast<unsigned char>(y * 11),
    p[2] = static_cast<unsigned char>((x * y * 5) & 255), p[3] = 255;
  });
}

// Clear, solid and everything between, in runs and single texels.
Image patternedSoftArt() {
  return image(29, 19, [](int x, int y, unsigned char* p) {
    p[0] = static_cast<unsigned char>(255 - x * 8), p[1] = static_cast<unsigned char>(y * 13), p[2] = 200;
    p[3] = static_cast<unsigned char>(x < 6 ? 0 : x < 12 ? 255 : (x * 37 + y * 101) & 255);
  });
}

// Spans drawn with vector instructions must give the very pixels that drawing pixel by pixel
// gives: every kind of span (sampled, copied, flipped, solid), every tint, art with and without
// alpha, over a background with varied colours, with span lengths odd and even.
TEST(Quad, VectorSpansDrawThePixelsThatPixelByPixelDrawingDoes) {
  const Image opaque = patternedOpaqueArt();
  const Image soft = patternedSoftArt();
  struct Case { const char* what; Affine m; };
  const Case placements[] = {
      {"copied", rect(5, 4, 37, 23)},
      {"copied at a fraction", Affine{37.2f, 0, 0, 23.1f, 25.3f, 17.6f}},
      {"copied, mirrored", Affine{-37, 0, 0, -23, 24.5f, 15.5f}},
      {"a little shrunk", rect(3.3f, 2.7f, 35.9f, 22.4f)},
      {"shrunk to 0.6", rect(4.6f, 3.2f, 22.3f, 13.9f)},
      {"halved", rect(7, 5, 18.5f, 11.5f)},
      {"a little under half", rect(7, 5, 18.2f, 11.1f)},
      {"enlarged", rect(-6.4f, -3.1f, 71.3f, 43.8f)},
      {"turned", Affine::trs({26.1f, 17.3f}, 20, {40.7f, 25.2f})},
      {"turned and mirrored", Affine{-30.1f, 12.2f, 9.7f, 21.4f, 24.2f, 16.9f}},
      {"mirrored, a little shrunk", Affine{-35.9f, 0, 0, 22.4f, 22.1f, 15.3f}},
      {"mirrored and halved", Affine{-18.5f, 0, 0, -11.5f, 20.2f, 14.8f}},
      {"mirrored and enlarged", Affine{-71.3f, 0, 0, 43.8f, 29.2f, 18.7f}},
  };
  const Color tints[] = {{1, 1, 1, 1}, {1, 1, 1, 0.55f}, {0.9f, 0.4f, 0.7f, 1}, {0.3f, 1, 0.6f, 0.8f}};
  for (const Case& c : placements)
    for (const Image* img : {static_cast<const Image*>(nullptr), &opaque, &soft})
      for (const Color& tint : tints) {
        Framebuffer vec, plain;
        for (Framebuffer* fb : {&vec, &plain}) {
          fb->resize(53, 35);
          for (size_t i = 0; i < fb->pixels.size(); ++i) fb->pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
          useVectorSpans(fb == &vec);
          drawQuad(*fb, {0, 0, 53, 35}, img, c.m, tint);
          // A clip with odd ends cuts every span somewhere else.
          drawQuad(*fb, {3, 1, 50, 34}, img, c.m, tint);
        }
        useVectorSpans(true);
        for (int y = 0; y < 35; ++y)
          for (int x = 0; x < 53; ++x)
            ASSERT_EQ(vec.row(y)[x], plain.row(y)[x])
                << c.what << (img ? img == &soft ? ", soft art" : ", opaque art" : ", solid") << ", tint a "
                << tint.a << " g " << tint.g << " at " << x << "," << y;
      }
}

// A blob whose clear margins differ row by row: a clear row, lone texels at either edge, soft
// alpha at the blob's rim.
Image marginedArt() {
  return image(31, 21, [](int x, int y, unsigned char* p) {
    p[0] = static_cast<unsigned char>(x * 8), p[1] = static_cast<unsigned char>(255 - y * 12), p[2] = 90;
    const float d = std::hypot((x - 15.0f) / 13, (y - 10.0f) / 8);
    int a = std::clamp(static_cast<int>((1.05f - d) * 600), 0, 255);
    if (y == 4) a = 0;
    if (y == 7 && (x == 0 || x == 30)) a = 255;
    if (y == 13 && x == 2) a = 1;
    p[3] = static_cast<unsigned char>(a);
  });
}

// Skipping each row's clear margins draws what drawing every texel draws: art copied, mirrored,
// shrunk, enlarged and turned, every tint, cut by clips, kept samples too, vector spans and
// pixel by pixel.
TEST(Quad, SkippingClearMarginsDrawsThePixelsDrawingEveryTexelDoes) {
  const Image inked = marginedArt();
  Image whole = inked;
  whole.inked.clear();  // nothing known: every texel is drawn
  // The spans found: columns of the bordered rows.
  auto span = [&](int y) { return std::pair<int, int>(inked.inked[y + 1] & 0xFFFF, inked.inked[y + 1] >> 16); };
  EXPECT_EQ(span(4), (std::pair<int, int>(0, 0)));
  EXPECT_EQ(span(7), (std::pair<int, int>(0, 33)));  // the lone texels and the border beside them
  EXPECT_LT(span(13).first, 4);
  EXPECT_GT(span(10).first, 1);
  EXPECT_LT(span(10).second, 32);
  struct Case { const char* what; Affine m; };
  const Case placements[] = {
      {"copied", rect(5, 4, 31, 21)},
      {"copied at a fraction", Affine{31.2f, 0, 0, 21.1f, 22.3f, 15.6f}},
      {"copied, mirrored", Affine{-31, 0, 0, -21, 24.5f, 15.5f}},
      {"a little shrunk", rect(3.3f, 2.7f, 30.1f, 20.4f)},
      {"halved", rect(7, 5, 15.5f, 10.5f)},
      {"enlarged, reaching past the target", rect(-6.4f, -3.1f, 71.3f, 43.8f)},
      {"mirrored and shrunk", Affine{-27.7f, 0, 0, 19.2f, 26.6f, 17.2f}},
      {"turned", Affine::trs({26.1f, 17.3f}, 20, {34.7f, 22.2f})},
  };
  const Color tints[] = {{1, 1, 1, 1}, {1, 1, 1, 0.55f}, {0.9f, 0.4f, 0.7f, 1}};
  const PixelRect clips[] = {{0, 0, 53, 35}, {3, 1, 50, 34}, {20, 9, 41, 14}};
  for (bool vector : {true, false}) {
    useVectorSpans(vector);
    for (const Case& c : placements) {
      SampledQuad keptInked, keptWhole;
      const bool sampled = samplesArt(&inked, c.m);
      if (sampled) {
        sampleQuad(inked, c.m, {0, 0, 53, 35}, keptInked);
        sampleQuad(whole, c.m, {0, 0, 53, 35}, keptWhole);
      }
      for (const Color& tint : tints)
        for (const PixelRect& clip : clips) {
          Framebuffer fbs[4];
          for (Framebuffer& fb : fbs) {
            fb.resize(53, 35);
            for (size_t i = 0; i < fb.pixels.size(); ++i) fb.pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
          }
          drawQuad(fbs[0], clip, &inked, c.m, tint);
          drawQuad(fbs[1], clip, &whole, c.m, tint);
          if (sampled) {
            drawSampled(fbs[2], clip, keptInked, tint);
            drawSampled(fbs[3], clip, keptWhole, tint);
          }
          for (int k : {0, 2})
            for (int y = 0; y < 35; ++y)
              for (int x = 0; x < 53; ++x)
                ASSERT_EQ(fbs[k].row(y)[x], fbs[k + 1].row(y)[x])
                    << c.what << (k ? ", kept samples" : "") << ", tint a " << tint.a << " g " << tint.g << ", clip "
                    << clip.x0 << "," << clip.y0 << " at " << x << "," << y << (vector ? "" : ", pixel by pixel");
        }
    }
  }
  useVectorSpans(true);
}

// Samples kept and copied later put down exactly what sampling again would, whatever the tint
// and whichever part of the quad a later clip asks for; only sampled quads are kept.
TEST(Quad, KeptSamplesDrawThePixelsSamplingDoes) {
  const Image opaque = patternedOpaqueArt();
  const Image soft = patternedSoftArt();
  struct Case { const char* what; Affine m; };
  const Case placements[] = {
      {"nearly its size", rect(3.3f, 2.7f, 37.8f, 23.5f)},
      {"shrunk to 0.6", rect(4.6f, 3.2f, 22.3f, 13.9f)},
      {"enlarged, reaching past the target", rect(-6.4f, -3.1f, 71.3f, 43.8f)},
      {"turned", Affine::trs({26.1f, 17.3f}, 20, {40.7f, 25.2f})},
      {"turned and mirrored", Affine{-30.1f, 12.2f, 9.7f, 21.4f, 24.2f, 16.9f}},
  };
  const Color tints[] = {{1, 1, 1, 1}, {1, 1, 1, 0.55f}, {0.9f, 0.4f, 0.7f, 1}, {0.3f, 1, 0.6f, 0.8f}, {1, 1, 1, 0}};
  const PixelRect clips[] = {{0, 0, 53, 35}, {3, 1, 50, 34}, {11, 7, 12, 30}, {20, 9, 41, 14}};
  for (bool vector : {true, false}) {
    useVectorSpans(vector);
    for (const Case& c : placements)
      for (const Image* img : {&opaque, &soft}) {
        ASSERT_TRUE(samplesArt(img, c.m)) << c.what;
        SampledQuad kept;
        sampleQuad(*img, c.m, {0, 0, 53, 35}, kept);
        for (const Color& tint : tints)
          for (const PixelRect& clip : clips) {
            Framebuffer copied, sampled;
            for (Framebuffer* fb : {&copied, &sampled}) {
              fb->resize(53, 35);
              for (size_t i = 0; i < fb->pixels.size(); ++i)
                fb->pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
            }
            drawSampled(copied, clip, kept, tint);
            drawQuad(sampled, clip, img, c.m, tint);
            for (int y = 0; y < 35; ++y)
              for (int x = 0; x < 53; ++x)
                ASSERT_EQ(copied.row(y)[x], sampled.row(y)[x])
                    << c.what << (img == &soft ? ", soft art" : ", opaque art") << ", tint a " << tint.a << " g "
                    << tint.g << ", clip " << clip.x0 << "," << clip.y0 << " at " << x << "," << y
                    << (vector ? "" : ", pixel by pixel");
          }
      }
  }
  useVectorSpans(true);
  EXPECT_FALSE(samplesArt(&opaque, rect(5, 4, 37, 23)));            // copied
  EXPECT_FALSE(samplesArt(&opaque, Affine{-37, 0, 0, -23, 24.5f, 15.5f}));  // copied, mirrored
  EXPECT_FALSE(samplesArt(nullptr, rect(5, 4, 20, 20)));             // solid
  EXPECT_FALSE(samplesArt(&opaque, Affine{0, 0, 0, 0, 5, 5}));        // draws nothing
}

TEST(RowWorkers, EveryBandRunsOnceOnWhicheverThread) {
  RowWorkers workers(4);
  for (int round = 0; round < 50; ++round) {
    std::vector<int> hits(37, 0);
    workers.run(37, [&](int i) { ++hits[i]; });
    for (int h : hits) ASSERT_EQ(h, 1);
  }
}

}  // namespace
}  // namespace rt::raster
