// The GPU path's textures: art kept no larger than the screen draws it, and a new scene's
// first frame letting go of what that scene cannot show. On SDL's software renderer into a
// surface, so no display is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/load/assets.h"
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

}  // namespace
}  // namespace rt
