// Image cache: the catalogue's PNGs decoded for the software rasterizer, resized to the drawing
// scale. Images a frame needs are decoded together on a few threads before it draws, so a
// scene's first frame waits for the slowest image, not for the sum of them. An image that does
// not load is reported once on stderr, naming the file, and then draws nothing. The first
// frame of a new scene lets go of the images it cannot show (those outside the scene's image
// set that the frame does not draw either, an advert that is up included); coming back
// decodes them again.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/raster/image.h"
#include "platform/render/raster/sample_cache.h"

namespace rt {
class AssetCatalog;
struct RenderList;
}

namespace rt::raster {

class ImageCache {
 public:
  explicit ImageCache(const AssetCatalog& assets);

  // Drawable pixels per design pixel of the coming drawing; art is kept resized to it (up to
  // kMaxEnlarge), so sprites at their natural size are plain copies. A change reloads lazily.
  void setScale(float scale);
  static constexpr float kMaxEnlarge = 2;
  // Decode, in parallel, every image of the list that is not loaded yet; first, when the list
  // shows another scene than the last one, free the images that scene cannot show.
  void prepare(const RenderList& list);
  // Image `index`, decoding it now if needed; nullptr when it failed or is not in the catalogue.
  const Image* image(int index);
  // Whether image `index` is decoded and kept now.
  bool holds(int index) const {
    return index >= 0 && static_cast<size_t>(index) < entries_.size() && entries_[index].state == State::Loaded;
  }
  // Quads of these images sampled and kept between drawings; emptied whenever an image goes.
  SampleCache& samples() { return samples_; }
  // Messages of the images that failed, in the order they failed (one per image).
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  enum class State { Unloaded, Loaded, Failed };
  struct Entry {
    State state = State::Unloaded;
    std::unique_ptr<Image> image;
  };

  bool known(int index);
  void release(const RenderList& list);
  void load(const std::vector<int>& indices);
  void fail(std::string message);

  const AssetCatalog& assets_;
  float scale_ = 1;
  uint64_t scene_ = 0;  // the scene of the last list prepared
  std::vector<Entry> entries_;
  SampleCache samples_;
  std::vector<int> badIndices_;
  std::vector<std::string> errors_;
};

// Decode the PNGs at `paths` resized by `scale`, on up to `threads` threads; errors[i] is empty
// where images[i] loaded.
void decodePngs(const std::vector<std::string>& paths, float scale, int threads,
                std::vector<Image>& images, std::vector<std::string>& errors);

}  // namespace rt::raster
