// Offscreen drawing: the runtime's software rasterizer into a framebuffer, the same drawing a
// window without a GPU shows. Needs no display, so screenshots work headless.
#pragma once
#include <memory>
#include <string>

#include "platform/render/raster/framebuffer.h"
#include "platform/render/raster/image_cache.h"
#include "platform/render/raster/row_workers.h"

namespace rt {

struct RenderList;
class AssetCatalog;

class OffscreenTarget {
 public:
  OffscreenTarget(const AssetCatalog& assets, int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // False when the target could not be made; error() says why.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  void draw(const RenderList& list);
  // Pixel at (x, y) of the last drawing.
  struct Rgba { unsigned char r, g, b, a; };
  Rgba pixel(int x, int y) const;
  bool writePng(const std::string& path, std::string& error) const;
  raster::ImageCache& textures() { return *images_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  raster::Framebuffer frame_;
  std::unique_ptr<raster::ImageCache> images_;
  raster::RowWorkers workers_{raster::RowWorkers::defaultThreads()};
  std::string error_;
};

}  // namespace rt
