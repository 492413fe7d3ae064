// Tap-to-bite area of the empanadas finale: every press inside its rectangle is a bite.
#pragma once
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class eat : public rt::Component {
 public:
  bool wantsPointer() const override { return true; }
  void onPointerDown() override;

  static void describe(rt::TypeBuilder<eat>& b);
};
