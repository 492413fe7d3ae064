// Pointer routing: one frame's pointer goes to what lies under it. Hover first (enter and
// exit follow the topmost answering shape), then a press goes to whatever a layer above the
// scene takes first, else the UI, else world shapes; then drag and release. A UI button's
// click fires on a release over the button that was pressed.
#pragma once
#include <functional>
#include <vector>

#include "platform/base/ids.h"
#include "platform/base/math.h"
#include "platform/input/input_frame.h"

namespace rt {

class World;

class PointerRouter {
 public:
  // A press at a design-space screen point that something above the scene (the advert and
  // rate surfaces) takes first: true when it took it, so nothing under it sees the press.
  void setPressAbove(std::function<bool(Vec2)> fn) { pressAbove_ = std::move(fn); }

  void route(World& world, const InputFrame& input);

  bool uiHoldsSelection() const { return !uiSelection_.isNone(); }
  // A selected element that went with its object (or its scene) no longer holds the selection.
  void dropGoneSelection(const World& world);

 private:
  ObjectId pressed_;  // shape object that received the down
  ObjectId hovered_;
  ObjectId uiPressed_;
  ObjectId uiSelection_;
  std::vector<Vec2> outline_;  // reused by every hit test
  std::function<bool(Vec2)> pressAbove_;
};

}  // namespace rt
