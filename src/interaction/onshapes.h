// Pick control of the shaping stage: a button that slides aside and calls the stage, or a dough
// shape that flies onto its place.
#pragma once
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class onshapes : public rt::Component {
 public:
  rt::Obj obj;           // button with flip: slides aside; shape: where the shape lands
  rt::Obj part;          // the shaping stage object
  rt::Obj indi;
  std::string function;  // button form
  bool btn = false;      // button form, else shape form
  bool flip = false;     // button form: slide obj and call at once

  bool wantsPointer() const override { return true; }
  void onPointerDown() override;

  static void describe(rt::TypeBuilder<onshapes>& b);
};
