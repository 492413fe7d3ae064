// Stove switch and similar one-shot switches: slides its knob aside and calls the stage.
#pragma once
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class turnoff : public rt::Component {
 public:
  rt::Obj obj;           // knob that slides aside
  rt::Obj part;          // stage object
  rt::Obj indi;          // this control's hint
  std::string function;  // stage method
  bool empl = false;     // call at once, no slide
  bool f = false;        // ends the frying stage

  bool wantsPointer() const override { return true; }
  void onPointerDown() override;

  static void describe(rt::TypeBuilder<turnoff>& b);
};
