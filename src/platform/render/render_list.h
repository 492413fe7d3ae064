// Render list: what one frame shows, sorted back to front, built by the runtime and drawn by a
// back end (window or offscreen). World items are in world units, UI items in design pixels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/math.h"

namespace rt {

struct DrawItem {
  int image = -1;   // AssetCatalog image index; -1 = solid colour quad
  Affine xf;        // maps the unit quad [-0.5,0.5]^2 to the item's place
  Color color;
};

struct RenderList {
  Color clear{0, 0, 0, 1};
  // World camera: centre and half-height in world units; aspect is the design's 16:9.
  Vec2 cameraPos;
  float cameraSize = 3.375f;
  std::vector<DrawItem> world;  // sorted: layer, order, scene order; particles within their layer
  std::vector<DrawItem> ui;     // sorted: hierarchy order; in design pixels, origin centre, y up
  // Bumps with the first picture of each scene loaded. With it, the images that scene may show
  // (ascending catalogue indices), so a back end can let go of the art of the scene before;
  // what the house surfaces draw is in the list itself while they are up.
  uint64_t scene = 0;
  std::vector<int> sceneImages;
};

// Which of `count` catalogue images `list` still needs: its scene's set and what it draws.
std::vector<bool> imagesInUse(const RenderList& list, size_t count);

class World;
class AssetCatalog;

struct ImageInfo;

// What buildRenderList keeps from one frame to the next: its buffers, and per object slot the
// image and layer last looked up by name, so a steady scene allocates and searches nothing.
struct RenderScratch {
  struct Keyed { uint64_t key; uint32_t index; };  // layer and order; index into items
  struct Looked {
    std::string image, layer;
    const ImageInfo* info = nullptr;
    int rank = 0;
    bool valid = false;
  };
  std::vector<DrawItem> items;  // in scene order
  std::vector<uint64_t> keys;   // each item's layer and order
  std::vector<uint64_t> buckets;  // the distinct keys, ascending
  std::vector<uint32_t> bucketOf, starts;
  std::vector<Keyed> sorted;    // when there are too many distinct keys for buckets
  std::vector<Looked> looked;  // by object slot index
  const AssetCatalog* assets = nullptr;
  uint64_t assetsVersion = 0;
};

// Fill `out` from the world (active objects only). Surfaces of the ad service and rate prompt
// are drawn by the game's scenes, not here.
void buildRenderList(World& world, const AssetCatalog& assets, RenderList& out);
void buildRenderList(World& world, const AssetCatalog& assets, RenderList& out, RenderScratch& scratch);

}  // namespace rt
