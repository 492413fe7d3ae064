#include "platform/scene/parts/sprite.h"

namespace rt {

int layerRank(const std::string& name) {
  if (name == "Background") return 0;
  if (name == "table") return 1;
  if (name == "Front") return 3;
  if (name == "drag") return 4;
  return 2;  // "Default", and every name no layer bears
}

}  // namespace rt
