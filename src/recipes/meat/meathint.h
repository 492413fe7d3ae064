// Keeps a hint that serves one side of the counter on the item the player drags next. The
// stages only show and hide their two hints, each of which points at several items in turn;
// this puts the hint on the armed item, or before that on the first of its items still to be
// used, so the hint is already in place in the frame it shows.
#pragma once
#include <vector>

#include "platform/scene/component.h"
#include "platform/base/math.h"
#include "platform/scene/reflection.h"

class meathint : public rt::Component {
 public:
  rt::Obj hint;                // the hint indicator it moves
  std::vector<rt::Obj> items;  // the items it points at, in the order they are used
  rt::Vec3 tip;                // where on an item the hint rests, from the item's position

  void onUpdate() override;
  static void describe(rt::TypeBuilder<meathint>& b);

 private:
  rt::Obj target() const;
};
