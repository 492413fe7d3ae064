// Surface presenter: frames drawn by the runtime's rasterizer into the window's own surface
// (shared memory with the display server where it has it), for machines without a GPU. Only
// the changed rectangles are redrawn and sent; GL is never loaded.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/render/damage.h"
#include "platform/render/raster/framebuffer.h"
#include "platform/render/raster/image_cache.h"
#include "platform/render/raster/row_workers.h"
#include "platform/sdl/presenter.h"

namespace rt {

class AssetCatalog;

class SurfacePresenter final : public Presenter {
 public:
  SurfacePresenter(SDL_Window* window, const AssetCatalog& assets);

  // False, with SDL's reason, when the window has no surface to draw into.
  bool ready(std::string& error);
  Letterbox letterbox() const override;
  int64_t present(const RenderList& list) override;
  void invalidate() override { damage_.invalidate(); }

 private:
  void copyToSurface(SDL_Surface* surface, const std::vector<raster::PixelRect>& rects);

  SDL_Window* window_;
  // The frame is kept apart from the surface: the surface goes when the window is resized,
  // and may be in any pixel format.
  raster::Framebuffer frame_;
  raster::ImageCache images_;
  raster::RowWorkers workers_{raster::RowWorkers::defaultThreads()};
  DamageTracker damage_;
  SDL_Surface* surface_ = nullptr;
  std::vector<raster::PixelRect> regions_;
  std::vector<SDL_Rect> sdlRects_;
  bool reported_ = false;
};

}  // namespace rt
