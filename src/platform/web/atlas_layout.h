// Atlas layout: where each image sits on a few large texture pages, so a frame binds a page
// once for many quads instead of one texture per sprite. Shelves of falling height; images too
// big for a page get a page of their own. Pure arithmetic, no graphics API.
#pragma once
#include <vector>

namespace rt {

struct AtlasPage {
  int width = 0, height = 0;
};

struct AtlasPlace {
  int page = -1;  // -1: an empty image, nothing to place
  int x = 0, y = 0;
};

struct AtlasLayout {
  std::vector<AtlasPage> pages;
  std::vector<AtlasPlace> places;  // one per input size, in input order
};

struct AtlasSize {
  int width = 0, height = 0;
};

// `padding` empty pixels are kept around every image on a shared page, so filtering at an
// edge never reaches the neighbour.
AtlasLayout layoutAtlas(const std::vector<AtlasSize>& sizes, int pageSize, int padding);

}  // namespace rt
