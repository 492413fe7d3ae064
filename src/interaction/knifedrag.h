// Drag of a tool used several times in one stage (knife, ladle). Unlike dragmain it only moves
// after a press on itself (`drag`), and as a ladle it shows its load and empties its source.
#pragma once
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class knifedrag : public rt::Component {
 public:
  rt::Obj indi1;
  rt::Obj indi2;
  rt::Obj mixB;        // ladle: the source whose scale shows what is left
  bool drag = false;   // set by a press here; a stage taking the tool over clears it
  bool IsPoon = false; // ladle option
  int32_t x = 0;       // ladle: loads delivered, advanced by the stage
  rt::Vec3 pos2;       // home

  bool wantsPointer() const override { return true; }
  void onUpdate() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;

  static void describe(rt::TypeBuilder<knifedrag>& b);

 private:
  void showLoad(bool held);
  void goHome();
  rt::Vec3 offset;
};
