#include "platform/sdl/draw.h"

#include <SDL.h>

#include <algorithm>

#include "platform/base/letterbox.h"
#include "platform/render/render_list.h"
#include "platform/render/render_view.h"
#include "platform/sdl/texture_cache.h"

namespace rt {

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// Unit-quad corners and where each samples the image: the image's top row is at y = +0.5,
// since the quad is y up and images are stored top row first.
constexpr Vec2 kCorners[4] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
constexpr SDL_FPoint kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};

// Draw items whose xf, followed by `toPixels`, lands in drawable pixels.
void drawItems(SDL_Renderer* r, const std::vector<DrawItem>& items, const Affine& toPixels,
               TextureCache& textures) {
  for (const DrawItem& item : items) {
    if (item.color.a <= 0) continue;
    SDL_Texture* tex = nullptr;
    if (item.image >= 0) {
      tex = textures.texture(item.image);
      if (!tex) continue;
    }
    const Affine m = toPixels * item.xf;
    const SDL_Color col = toSdl(item.color);
    if (tex) {
      SDL_SetTextureBlendMode(tex, col.a == 255 && textures.opaque(item.image) ? SDL_BLENDMODE_NONE
                                                                              : SDL_BLENDMODE_BLEND);
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
      const Vec2 p = m.apply(kCorners[i]);
      v[i].position = {p.x, p.y};
      v[i].color = col;
      v[i].tex_coord = kUv[i];
    }
    SDL_RenderGeometry(r, tex, v, 4, kIndices, 6);
  }
}

}  // namespace

void drawRenderList(SDL_Renderer* r, const RenderList& list, TextureCache& textures,
                    const Letterbox& box) {
  const ViewportRect& vp = box.viewport();
  SDL_RenderSetClipRect(r, nullptr);
  const SDL_Color bar = toSdl(kLetterboxBarColor);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, bar.r, bar.g, bar.b, 255);
  SDL_RenderClear(r);
  if (vp.w <= 0 || vp.h <= 0) return;

  // The screen is opaque whatever alpha the scene's camera colour has.
  const SDL_Color bg = toSdl(list.clear);
  SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
  const SDL_Rect rect{vp.x, vp.y, vp.w, vp.h};
  SDL_RenderFillRect(r, &rect);
  SDL_RenderSetClipRect(r, &rect);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

  // The UI lies above the world.
  const RenderView view = renderView(list, box);
  drawItems(r, list.world, view.world, textures);
  drawItems(r, list.ui, view.ui, textures);

  SDL_RenderSetClipRect(r, nullptr);
}

}  // namespace rt
