// Offscreen drawing: a software renderer on an RGBA surface, with the window's drawing code.
// Needs no display, so screenshots work headless.
#pragma once
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Renderer;

namespace rt {

struct RenderList;
class AssetCatalog;
class TextureCache;

class OffscreenTarget {
 public:
  OffscreenTarget(const AssetCatalog& assets, int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // False when the surface or renderer could not be made; error() says why.
  bool ok() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }

  void draw(const RenderList& list);
  // Pixel at (x, y) of the last drawing.
  struct Rgba { unsigned char r, g, b, a; };
  Rgba pixel(int x, int y) const;
  bool writePng(const std::string& path, std::string& error) const;
  TextureCache& textures() { return *textures_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TextureCache> textures_;
  std::string error_;
};

}  // namespace rt
