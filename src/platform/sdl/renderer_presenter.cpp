/*
 * Redraws and presents the whole frame once the damage check finds a change; an unchanged frame
 * returns before any texture is touched.
 */
#include "platform/sdl/renderer_presenter.h"

#include "platform/sdl/draw.h"
#include "platform/sdl/sdl_calls.h"  // last: SDL's functions from the opened library

namespace rt {

Letterbox RendererPresenter::letterbox() const {
  int dw = 0, dh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  SDL_GetWindowSize(window_, &ww, &wh);
  return Letterbox(dw, dh, ww, wh);
}

int64_t RendererPresenter::present(const RenderList& list) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const Letterbox box = letterbox();
  if (damage_.update(list, box, w, h).none()) return 0;
  // Comes before drawing because textures load at the scale then set, and a changed scale drops
  // those already loaded.
  textures_.setScale(box.scale());
  textures_.prepare(list, static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency());
  drawRenderList(renderer_, list, textures_, box);
  SDL_RenderPresent(renderer_);
  textures_.releaseIdle();
  // Widened first, so the product is not computed in int.
  return int64_t{w} * h;
}

}  // namespace rt
