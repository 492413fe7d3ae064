// Drop trigger of a draggable item: on first touch of a "plate" shape it takes the item out of
// play and calls the stage method by name.
#pragma once
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class forcol : public rt::Component {
 public:
  rt::Obj sequnce;       // the stage object
  std::string function;  // stage method, no argument

  void onContact(rt::Obj other) override;
  static void describe(rt::TypeBuilder<forcol>& b);
};
