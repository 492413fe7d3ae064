// Sprite part of an object: which image, tint, and where it sits in the draw order.
#pragma once
#include <string>

#include "platform/base/math.h"

namespace rt {

struct Sprite {
  std::string image;             // sprite name in the asset catalogue ("" draws nothing)
  Color color;                   // multiplies the image
  std::string layer = "Default"; // draw layer by name; unknown names select "Default"
  int order = 0;                 // order within the layer
  Vec2 size;                     // world units; {0,0} = image pixels / pixelsPerUnit
  bool flipX = false;
};

// Draw layers from back to front. A name no layer bears selects "Default".
int layerRank(const std::string& name);

}  // namespace rt
