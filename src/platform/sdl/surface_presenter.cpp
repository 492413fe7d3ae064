#include "platform/sdl/surface_presenter.h"

#include <cstdio>
#include <cstring>

#include "platform/render/raster/draw_list.h"
#include "platform/sdl/sdl_calls.h"  // last: SDL's functions from the opened library

namespace rt {

SurfacePresenter::SurfacePresenter(SDL_Window* window, std::unique_ptr<raster::ImageCache> images)
    : window_(window), images_(std::move(images)) {}

bool SurfacePresenter::ready(std::string& error) {
  if (SDL_GetWindowSurface(window_)) return true;
  error = SDL_GetError();
  return false;
}

Letterbox SurfacePresenter::letterbox() const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const SDL_Surface* s = SDL_GetWindowSurface(window_);
  return s ? Letterbox(s->w, s->h, ww, wh) : Letterbox(ww, wh, ww, wh);
}

int64_t SurfacePresenter::present(const RenderList& list) {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s || s->w <= 0 || s->h <= 0) {
    if (!reported_) std::fprintf(stderr, "window: no surface to draw into (%s)\n", SDL_GetError());
    reported_ = true;
    return 0;
  }
  const bool direct = takesOurWords(s);
  if (s != surface_ || s->w != frame_.width || s->h != frame_.height || direct != (frame_.wrapped != nullptr) ||
      (direct && frame_.wrapped != s->pixels)) {
    // A new surface holds nothing yet.
    surface_ = s;
    if (direct) frame_.wrap(static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4);
    else frame_.resize(s->w, s->h);
    damage_.invalidate();
  }
  const Letterbox box = letterbox();
  const Damage& d = damage_.update(list, box, s->w, s->h);
  if (d.none()) return 0;
  regions_.clear();
  if (d.full) regions_.push_back({0, 0, s->w, s->h});
  else regions_.assign(d.rects.begin(), d.rects.end());
  raster::drawRenderList(frame_, list, *images_, box, regions_, &workers_, &backdrop_);
  if (!direct) copyToSurface(s, regions_);
  if (d.full) {
    SDL_UpdateWindowSurface(window_);
  } else {
    sdlRects_.clear();
    for (const raster::PixelRect& r : regions_) sdlRects_.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
    SDL_UpdateWindowSurfaceRects(window_, sdlRects_.data(), static_cast<int>(sdlRects_.size()));
  }
  return d.area(s->w, s->h);
}

// A surface of the frame's layout (with or without alpha) whose memory is always there (never
// locked) and whose rows are whole words; it keeps what was drawn from one frame to the next.
bool SurfacePresenter::takesOurWords(const SDL_Surface* s) {
  const Uint32 format = s->format->format;
  return (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) && !SDL_MUSTLOCK(s) &&
         s->pixels && s->pitch % 4 == 0 && s->pitch / 4 >= s->w;
}

void SurfacePresenter::copyToSurface(SDL_Surface* s, const std::vector<raster::PixelRect>& rects) {
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  // The frame's words are 0xAARRGGBB; a surface of that layout (with or without alpha) takes
  // them row by row as they are.
  const Uint32 format = s->format->format;
  const bool same = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
  auto* base = static_cast<unsigned char*>(s->pixels);
  for (const raster::PixelRect& r : rects) {
    const int w = r.x1 - r.x0, h = r.y1 - r.y0;
    const uint32_t* src = frame_.row(r.y0) + r.x0;
    unsigned char* dst = base + static_cast<size_t>(r.y0) * s->pitch + static_cast<size_t>(r.x0) * s->format->BytesPerPixel;
    if (same) {
      for (int y = 0; y < h; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * s->pitch, src + static_cast<size_t>(y) * frame_.width, static_cast<size_t>(w) * 4);
    } else {
      SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, src, frame_.width * 4, format, dst, s->pitch);
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

}  // namespace rt
