// UI layer part: a screen-space element in design pixels (1920x1080, origin at the centre,
// y up), drawn above the world. Its object's local position is in design pixels relative to
// the parent UI element, and its local scale scales it.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/design_space.h"
#include "platform/base/ids.h"
#include "platform/base/math.h"

namespace rt {

class World;
struct GameObject;

struct ClickBinding {
  ObjectId target;
  std::string method;
  std::optional<int> arg;
};

struct Button {
  bool interactable = true;
  std::vector<ClickBinding> onClick;                // from scene data
  std::vector<std::function<void()>> listeners;     // added at run time
};

struct UiElement {
  Vec2 size{100, 100};      // design pixels
  std::string image;        // "" = no image (an invisible hit area or container)
  Color color;
  bool raycastTarget = true;  // takes presses, so the world under it does not
  std::optional<Button> button;
};

// Where a UI element sits: its centre in design pixels (origin centre, y up) and its scale,
// both accumulated through its chain of UI parents.
struct UiPlacement {
  Vec2 pos{0, 0};
  Vec2 scale{1, 1};
};
UiPlacement uiPlacement(const World& world, const GameObject& g);

}  // namespace rt
