// Surface presenter: frames drawn by the runtime's rasterizer into the window's own surface
// (shared memory with the display server where it has it), for machines without a GPU. Only
// the changed rectangles are redrawn and sent; GL is never loaded.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/damage.h"
#include "platform/render/raster/draw_list.h"
#include "platform/render/raster/framebuffer.h"
#include "platform/render/raster/image_cache.h"
#include "platform/render/raster/row_workers.h"
#include "platform/sdl/presenter.h"

namespace rt {

class AssetCatalog;

class SurfacePresenter final : public Presenter {
 public:
  // `images` may already hold art decoded for the first frame.
  SurfacePresenter(SDL_Window* window, std::unique_ptr<raster::ImageCache> images);

  // False, with SDL's reason, when the window has no surface to draw into.
  bool ready(std::string& error);
  Letterbox letterbox() const override;
  int64_t present(const RenderList& list) override;
  void invalidate() override { damage_.invalidate(); }

 private:
  static bool takesOurWords(const SDL_Surface* surface);
  void copyToSurface(SDL_Surface* surface, const std::vector<raster::PixelRect>& rects);

  SDL_Window* window_;
  // Wrapped round the surface where the surface takes our pixels as they are, sparing a copy
  // a frame; otherwise kept apart and copied over (the surface may be in any pixel format).
  // Either way a new surface is drawn whole.
  raster::Framebuffer frame_;
  std::unique_ptr<raster::ImageCache> images_;
  raster::RowWorkers workers_{raster::RowWorkers::defaultThreads()};
  // What lies under the changes, drawn once while it holds still.
  raster::Backdrop backdrop_;
  DamageTracker damage_;
  SDL_Surface* surface_ = nullptr;
  std::vector<raster::PixelRect> regions_;
  std::vector<SDL_Rect> sdlRects_;
  bool reported_ = false;
};

}  // namespace rt
