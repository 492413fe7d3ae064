// Texture atlas: every image of the catalogue on a few WebGL page textures. The browser
// decodes the PNGs (off the main thread, in parallel) and each lands on its page as soon as it
// is decoded; the game starts drawing once all have landed. A reserved white block lets solid
// quads share a page with the sprites, so they need no texture switch.
#pragma once
#include <string>
#include <vector>

namespace rt {

class AssetCatalog;

class TextureAtlas {
 public:
  struct Region {
    unsigned texture = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  };

  TextureAtlas() = default;
  ~TextureAtlas();
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  // Lay the images out on pages of at most `maxPage` pixels a side, each scaled by `scale`
  // (at most 1), and start decoding them. Needs the page's GL context to be current.
  void start(const AssetCatalog& assets, int maxPage, float scale);
  // Every image has landed or failed.
  bool ready() const { return pending_ == 0; }
  // Where image `index` sits; nullptr while it is still decoding, when it failed, or for an
  // index outside the catalogue.
  const Region* region(int index) const;
  const Region& white() const { return white_; }
  int pageCount() const { return static_cast<int>(textures_.size()); }
  long long pagePixels() const { return pagePixels_; }

  // The context was lost: its pages are gone with it and must not be deleted.
  void forgetContext() { textures_.clear(); }
  // From the page's decoder.
  void landed(int index, bool ok);

 private:
  std::vector<unsigned> textures_;
  std::vector<Region> regions_;
  std::vector<bool> loaded_;
  std::vector<std::string> paths_;
  Region white_;
  int pending_ = 0;
  long long pagePixels_ = 0;
};

}  // namespace rt
