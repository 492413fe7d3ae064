// The GPU path's textures: art kept no larger than the screen draws it, and a new scene's
// first frame letting go of what that scene cannot show. On SDL's software renderer into a
// surface, so no display is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/load/assets.h"
#include "platform/render/raster/image.h"
#include "platform/render/render_list.h"
#include "platform/sdl/texture_cache.h"

namespace rt {
namespace {

class Textures : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::string error;
    ASSERT_TRUE(assets.scan(std::string(COOKGAME_TEST_DIR) + "/fixtures/backend/assets", error)) << error;
    surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(surface) << SDL_GetError();
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer) << SDL_GetError();
  }
  void TearDown() override {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    SDL_Quit();
  }
  int image(const char* name) const { return assets.image(name)->index; }
  static int width(SDL_Texture* t) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return w;
  }
  // The texture drawn over black at its own size; the surface's pixel at its centre.
  uint32_t centre(SDL_Texture* t) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    const SDL_Rect dst{0, 0, w, h};
    SDL_RenderCopy(renderer, t, nullptr, &dst);
    SDL_RenderPresent(renderer);
    return static_cast<const uint32_t*>(surface->pixels)[(h / 2) * (surface->pitch / 4) + w / 2] & 0xffffff;
  }

  AssetCatalog assets;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(Textures, ArtIsShrunkToTheDrawingScaleAndNeverEnlarged) {
  TextureCache cache(renderer, assets);
  ASSERT_TRUE(cache.texture(image("disc")));
  const uint32_t natural = centre(cache.texture(image("disc")));
  struct Case {
    float scale;
    int width;  // of the 32-pixel disc
  };
  const Case cases[] = {{0.5f, 16}, {0.75f, 24}, {2, 32}, {1, 32}, {0.25f, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    cache.setScale(c.scale);
    SDL_Texture* t = cache.texture(image("disc"));
    ASSERT_TRUE(t);
    EXPECT_EQ(width(t), c.width);
    EXPECT_EQ(centre(t), natural);  // shrinking keeps the art's colour
  }
  EXPECT_TRUE(cache.errors().empty());
}

TEST_F(Textures, ANewScenesFirstFrameFreesWhatThatSceneCannotShow) {
  TextureCache cache(renderer, assets);
  const int white = image("white"), disc = image("disc"), updown = image("updown");
  RenderList menu;
  menu.scene = 1;
  menu.sceneImages = {white, updown};
  cache.prepare(menu);
  for (int i : {white, disc, updown}) ASSERT_TRUE(cache.texture(i));

  // The next scene names white, draws disc in its first frame, and has no use for updown.
  RenderList next;
  next.scene = 2;
  next.sceneImages = {white};
  next.ui.push_back({disc, Affine::trs({0, 0}, 0, {10, 10}), {1, 1, 1, 1}});
  cache.prepare(next);
  EXPECT_TRUE(cache.holds(white));
  EXPECT_TRUE(cache.holds(disc));
  EXPECT_FALSE(cache.holds(updown));

  // Later frames of the same scene free nothing, whatever they draw; coming back reloads.
  next.ui.clear();
  cache.prepare(next);
  EXPECT_TRUE(cache.holds(disc));
  EXPECT_TRUE(cache.texture(updown));
  EXPECT_TRUE(cache.holds(updown));
}

// Within a scene, what no drawn frame has asked for in a few seconds goes; time without drawn
// frames (a still screen) does not count, and what is asked for again is made again.
TEST_F(Textures, TexturesNoFrameDrewForAWhileAreLetGo) {
  TextureCache cache(renderer, assets);
  const int white = image("white"), disc = image("disc"), updown = image("updown");
  RenderList list;
  list.scene = 1;
  list.sceneImages = {white, disc, updown};
  auto frame = [&](double now, std::initializer_list<int> drawn) {
    cache.prepare(list, now);
    for (int i : drawn) ASSERT_TRUE(cache.texture(i));
    cache.releaseIdle();
  };
  const double idle = TextureCache::kIdleSeconds;
  frame(10, {white, disc, updown});
  frame(10 + idle / 2, {white, disc});
  frame(10 + idle - 0.01, {white});
  EXPECT_TRUE(cache.holds(updown) && cache.holds(disc));
  frame(10 + idle, {white});
  EXPECT_FALSE(cache.holds(updown));  // idle since 10
  EXPECT_TRUE(cache.holds(disc));     // drawn at 10 + idle / 2
  // A minute of a still screen, then a frame that draws disc and white: nothing more goes.
  frame(70 + idle, {white, disc});
  EXPECT_TRUE(cache.holds(white) && cache.holds(disc));
  frame(71 + idle, {updown});
  EXPECT_TRUE(cache.holds(updown));
  EXPECT_TRUE(cache.holds(disc));
  frame(70 + 2 * idle, {updown});
  EXPECT_FALSE(cache.holds(disc) || cache.holds(white));
  EXPECT_TRUE(cache.errors().empty());
}

// A texture too large to be made again within a frame stays until the scene changes.
TEST_F(Textures, LargeTexturesStayForTheirScene) {
  TextureCache cache(renderer, assets, 16 * 16);  // white and updown are 16 x 16, disc 32 x 32
  const int white = image("white"), disc = image("disc");
  RenderList list;
  list.scene = 1;
  list.sceneImages = {white, disc};
  cache.prepare(list, 0);
  ASSERT_TRUE(cache.texture(white) && cache.texture(disc));
  cache.prepare(list, 100);
  cache.releaseIdle();
  EXPECT_FALSE(cache.holds(white));
  EXPECT_TRUE(cache.holds(disc));
  list.scene = 2;
  list.sceneImages = {white};
  cache.prepare(list, 101);
  EXPECT_FALSE(cache.holds(disc));
}

// The words uploaded: the software path's own picture at the drawn size, in straight alpha and
// closed-up rows; art that keeps its size exactly as the file has it. Palette and RGBA files.
TEST(TexturePixels, AreThePictureAtItsDrawnSizeInStraightAlpha) {
  const std::string dir = std::string(COOKGAME_TEST_DIR) + "/fixtures/";
  const char* files[] = {"backend/assets/art/disc.png", "platform/palette/p8_trns_split.png",
                         "platform/palette/p4_opaque.png", "platform/assets/art/wide.png"};
  for (const char* file : files) {
    for (float scale : {1.0f, 0.75f, 0.5f, 0.3f}) {
      SCOPED_TRACE(std::string(file) + " at " + std::to_string(scale));
      const std::string path = dir + file;
      std::string error;
      std::vector<unsigned char> rgba;
      int w = 0, h = 0;
      ASSERT_TRUE(raster::decodePngRgba(path, rgba, w, h, error)) << error;
      TexturePixels t;
      ASSERT_TRUE(texturePixels(ImageInfo{path, w, h}, scale, t, error)) << error;
      ASSERT_EQ(t.px.size(), static_cast<size_t>(t.w) * t.h);
      raster::Image want;
      ASSERT_TRUE(raster::decodePng(path, scale, want, error)) << error;
      ASSERT_EQ(t.w, want.width);
      ASSERT_EQ(t.h, want.height);
      const bool natural = t.w == w && t.h == h;
      bool opaque = true;
      for (int y = 0; y < t.h; ++y) {
        for (int x = 0; x < t.w; ++x) {
          const uint32_t v = t.px[static_cast<size_t>(y) * t.w + x], a = v >> 24;
          opaque = opaque && a == 255;
          if (natural) {
            const unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            ASSERT_EQ(a, p[3]) << x << "," << y;
            if (a) {
              ASSERT_EQ(v, uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
            }
            continue;
          }
          const uint32_t pm = *want.at(x, y);
          ASSERT_EQ(a, pm >> 24) << x << "," << y;
          for (int c = 0; c < 3 && a; ++c) {
            // Premultiplied again, within the rounding of the way back.
            const int straight = (v >> (8 * c)) & 0xff, back = (pm >> (8 * c)) & 0xff;
            ASSERT_NEAR((straight * static_cast<int>(a) + 127) / 255, back, 1) << x << "," << y;
          }
        }
      }
      EXPECT_EQ(t.opaque, opaque);
    }
  }
}

// Clear pixels keep alpha 0 and take the mean colour of the visible pixels around them.
TEST(TexturePixels, ClearEdgesTakeTheirNeighboursColour) {
  const std::string path = std::string(COOKGAME_TEST_DIR) + "/fixtures/backend/assets/art/disc.png";
  std::string error;
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(raster::decodePngRgba(path, rgba, w, h, error)) << error;
  TexturePixels t;
  ASSERT_TRUE(texturePixels(ImageInfo{path, w, h}, 0.75f, t, error)) << error;
  int bled = 0;
  for (int y = 0; y < t.h; ++y) {
    for (int x = 0; x < t.w; ++x) {
      const uint32_t v = t.px[static_cast<size_t>(y) * t.w + x];
      if (v >> 24) continue;
      uint32_t sum[3] = {0, 0, 0}, n = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= t.w || ny >= t.h) continue;
          const uint32_t q = t.px[static_cast<size_t>(ny) * t.w + nx];
          if (!(q >> 24)) continue;
          for (int c = 0; c < 3; ++c) sum[c] += (q >> (8 * c)) & 0xff;
          ++n;
        }
      }
      const uint32_t want = n ? sum[2] / n << 16 | sum[1] / n << 8 | sum[0] / n : 0;
      EXPECT_EQ(v, want) << x << "," << y;
      bled += n > 0;
    }
  }
  EXPECT_GT(bled, 0);  // the disc has a clear surround to spread into
}

}  // namespace
}  // namespace rt
