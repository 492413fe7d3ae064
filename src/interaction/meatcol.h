// Drop trigger with its own target tag; on the knife and ladle it hides the tool's hints.
#pragma once
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class meatcol : public rt::Component {
 public:
  rt::Obj sequnce;
  std::string forcollision;  // tag the touching object must carry
  std::string function;

  void onContact(rt::Obj other) override;
  static void describe(rt::TypeBuilder<meatcol>& b);
};
