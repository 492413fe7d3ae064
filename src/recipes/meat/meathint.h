// A hint that serves one side of the counter: the stage only shows and hides it, and this keeps
// it on whichever of the side's items is armed, so the player sees which one to drag.
#pragma once
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/reflection.h"

class meathint : public rt::Component {
 public:
  std::vector<rt::Obj> items;  // the items the hint points at, in any order
  rt::Vec3 tip;                // where on an item the hint rests, from its position

  void onUpdate() override;
  static void describe(rt::TypeBuilder<meathint>& b);
};
