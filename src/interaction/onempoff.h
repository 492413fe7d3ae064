// The control that ends the shaping stage.
#pragma once
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class onempoff : public rt::Component {
 public:
  rt::Obj part;  // the shaping stage object

  bool wantsPointer() const override { return true; }
  void onPointerDown() override;

  static void describe(rt::TypeBuilder<onempoff>& b);
};
