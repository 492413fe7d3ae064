// A draggable item: follows the finger while held, drawn above everything, swaps its two hints
// and snaps home when let go anywhere but on its target.
#pragma once
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class dragmain : public rt::Component {
 public:
  rt::Obj indi1;        // hint while resting
  rt::Obj indi2;        // hint while held
  bool isParent = false; // the first child's sprite (food on a plate) switches layer too
  rt::Vec3 pos2;        // home

  bool wantsPointer() const override { return true; }
  void onUpdate() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;

  static void describe(rt::TypeBuilder<dragmain>& b);

 private:
  void setLayer(const char* layer) const;
  void goHome();
  rt::Vec3 offset;
  bool held_ = false;  // pressed, and no drop has taken it over yet
};
