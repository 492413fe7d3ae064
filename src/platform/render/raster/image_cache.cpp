#include "platform/render/raster/image_cache.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/load/assets.h"
#include "platform/render/render_list.h"

namespace rt::raster {

namespace {

// Each decode holds its picture's inflated rows beside the image it makes (and other kinds of
// PNG the whole picture, four bytes a pixel): two at once keep a scene's first frame quick
// without piling those up.
constexpr int kDecodeThreads = 2;

}  // namespace

void decodePngs(const std::vector<std::string>& paths, float scale, int threads,
                std::vector<Image>& images, std::vector<std::string>& errors) {
  images.assign(paths.size(), Image{});
  errors.assign(paths.size(), std::string());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < paths.size(); i = next++)
      if (!decodePng(paths[i], scale, images[i], errors[i]) && errors[i].empty()) errors[i] = "cannot load";
  };
  const int n = std::clamp(std::min(threads, static_cast<int>(paths.size())), 1, 64);
  std::vector<std::thread> pool;
  for (int i = 1; i < n; ++i) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

ImageCache::ImageCache(const AssetCatalog& assets) : assets_(assets) {}

void ImageCache::setScale(float scale) {
  // Art made for 1080 rows is enlarged once here for a larger screen, so sprites at their
  // natural size stay plain copies there too. Past twice the size the memory it takes (four
  // times the art's own) is not worth it: beyond that the drawing samples.
  const float s = std::min(scale, kMaxEnlarge);
  if (!(s > 0) || std::abs(s - scale_) < 1e-4f) return;
  scale_ = s;
  samples_.clear();
  for (Entry& e : entries_)
    if (e.state == State::Loaded) e = Entry{};
}

void ImageCache::fail(std::string message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  errors_.push_back(std::move(message));
}

bool ImageCache::known(int index) {
  if (index >= 0 && static_cast<size_t>(index) < assets_.imageCount()) {
    if (entries_.size() < assets_.imageCount()) entries_.resize(assets_.imageCount());
    return true;
  }
  // A list built against another catalogue: say so once per index, draw nothing.
  if (std::find(badIndices_.begin(), badIndices_.end(), index) == badIndices_.end()) {
    badIndices_.push_back(index);
    fail("draw: image index " + std::to_string(index) + " is not in the asset catalogue (" +
         std::to_string(assets_.imageCount()) + " images)");
  }
  return false;
}

void ImageCache::load(const std::vector<int>& indices) {
  std::vector<std::string> paths;
  for (int i : indices) paths.push_back(assets_.imageByIndex(i)->path);
  std::vector<Image> images;
  std::vector<std::string> errors;
  decodePngs(paths, scale_, kDecodeThreads, images, errors);
  for (size_t k = 0; k < indices.size(); ++k) {
    Entry& e = entries_[indices[k]];
    if (!errors[k].empty()) {
      e.state = State::Failed;
      fail("draw: " + errors[k] + "; the sprite will not be drawn");
      continue;
    }
    e.state = State::Loaded;
    e.image = std::make_unique<Image>(std::move(images[k]));
  }
}

void ImageCache::release(const RenderList& list) {
  const std::vector<bool> keep = imagesInUse(list, entries_.size());
  // A failed image stays failed: it was reported once and is not read again.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].state == State::Loaded && !keep[i]) {
      entries_[i] = Entry{};
      samples_.clear();
    }
}

void ImageCache::prepare(const RenderList& list) {
  if (list.scene != scene_) {
    scene_ = list.scene;
    release(list);
  }
  std::vector<int> wanted;
  for (const auto* items : {&list.world, &list.ui})
    for (const DrawItem& item : *items)
      // Indices outside the catalogue are reported when drawn, in drawing order.
      if (item.image >= 0 && item.color.a > 0 && static_cast<size_t>(item.image) < assets_.imageCount() &&
          known(item.image) && entries_[item.image].state == State::Unloaded &&
          std::find(wanted.begin(), wanted.end(), item.image) == wanted.end())
        wanted.push_back(item.image);
  if (!wanted.empty()) load(wanted);
}

const Image* ImageCache::image(int index) {
  if (!known(index)) return nullptr;
  Entry& e = entries_[index];
  if (e.state == State::Unloaded) load({index});
  return e.image.get();
}

}  // namespace rt::raster
