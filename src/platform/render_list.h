// Render list: what one frame shows, sorted back to front, built by the runtime and drawn by a
// back end (window or offscreen). World items are in world units, UI items in design pixels.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/math.h"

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
};

class World;
class AssetCatalog;
class AdService;
class RatePrompt;

// Fill `out` from the world (active objects only). Surfaces of the ad service and rate prompt
// are drawn by the game's scenes, not here.
void buildRenderList(World& world, const AssetCatalog& assets, RenderList& out);

}  // namespace rt
