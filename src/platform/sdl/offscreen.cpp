#include "platform/sdl/offscreen.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <vector>

#include "platform/letterbox.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/draw.h"
#include "platform/sdl/texture_cache.h"

namespace rt {

OffscreenTarget::OffscreenTarget(const AssetCatalog& assets, int width, int height)
    : width_(width), height_(height) {
  if (width <= 0 || height <= 0) {
    error_ = "offscreen size " + std::to_string(width) + "x" + std::to_string(height) + " is empty";
    return;
  }
  // ARGB8888, the layout SDL's software blitters have fast paths for (several times faster
  // than byte-order RGBA for tinted and blended sprites); the PNG is swizzled on writing.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    error_ = std::string("cannot make an offscreen surface: ") + SDL_GetError();
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    error_ = std::string("cannot make a software renderer: ") + SDL_GetError();
    return;
  }
  textures_ = std::make_unique<TextureCache>(renderer_, assets);
}

OffscreenTarget::~OffscreenTarget() {
  textures_.reset();  // textures belong to the renderer, so they go first
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenTarget::draw(const RenderList& list) {
  if (!ok()) return;
  drawRenderList(renderer_, list, *textures_, Letterbox(width_, height_, width_, height_));
  SDL_RenderPresent(renderer_);
}

OffscreenTarget::Rgba OffscreenTarget::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const auto* row = static_cast<const unsigned char*>(surface_->pixels) + y * surface_->pitch;
  const Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
  Rgba out{};
  SDL_GetRGBA(v, surface_->format, &out.r, &out.g, &out.b, &out.a);
  return out;
}

bool OffscreenTarget::writePng(const std::string& path, std::string& error) const {
  if (!surface_) {
    error = error_;
    return false;
  }
  std::vector<unsigned char> rgba(static_cast<size_t>(width_) * height_ * 4);
  if (SDL_ConvertPixels(width_, height_, surface_->format->format, surface_->pixels, surface_->pitch,
                        SDL_PIXELFORMAT_RGBA32, rgba.data(), width_ * 4) != 0) {
    error = std::string("cannot convert the picture for '") + path + "': " + SDL_GetError();
    return false;
  }
  if (!stbi_write_png(path.c_str(), width_, height_, 4, rgba.data(), width_ * 4)) {
    error = "cannot write '" + path + "'";
    return false;
  }
  return true;
}

bool renderToPng(const RenderList& list, const AssetCatalog& assets, int width, int height,
                 const std::string& pngPath, std::string& error) {
  OffscreenTarget target(assets, width, height);
  if (!target.ok()) {
    error = target.error();
    return false;
  }
  target.draw(list);
  return target.writePng(pngPath, error);
}

}  // namespace rt
