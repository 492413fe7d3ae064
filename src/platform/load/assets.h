// Asset catalogue: sprite and clip names found in the asset folder (assets/art/**/NAME.png,
// assets/sounds/NAME.ogg or .wav) and the scene build list (assets/scenes/build.json). A folder
// whose files arrive later (the browser's packages) lists them in catalogue.txt instead.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rt {

struct ImageInfo {
  std::string path;
  int width = 0, height = 0;  // pixels
  int index = 0;              // dense index, for renderer texture tables
};

class AssetCatalog {
 public:
  static constexpr float kPixelsPerUnit = 160.0f;  // art is drawn for a 1080-pixel-high screen

  // Scan `assetDir`. Returns false with `error` set when the folder or build list is missing.
  bool scan(const std::string& assetDir, std::string& error);
  const std::string& root() const { return root_; }
  // Bumps on every scan, so whoever keeps ImageInfo pointers knows when they went stale.
  uint64_t version() const { return version_; }

  const ImageInfo* image(const std::string& name) const;
  const ImageInfo* imageByIndex(int index) const;
  size_t imageCount() const { return imageOrder_.size(); }
  bool hasClip(const std::string& name) const;
  std::string clipPath(const std::string& name) const;
  std::vector<std::string> clipNames() const;

  // Scene build list: index -> scene file path.
  std::optional<std::string> scenePath(int buildIndex) const;
  const std::map<int, std::string>& buildList() const { return build_; }

 private:
  std::string root_;
  uint64_t version_ = 0;
  std::map<std::string, ImageInfo> images_;
  std::vector<const ImageInfo*> imageOrder_;
  std::map<std::string, std::string> clips_;
  std::map<int, std::string> build_;
};

}  // namespace rt
