// On a hint that one stage shares between tap controls and draggable items: it shows its tap
// look while one of its tap controls is armed and its drag look otherwise, so the player can
// tell "tap this" from "drag this" whatever the stage points it at.
#pragma once
#include <vector>

#include "platform/component.h"
#include "platform/reflection.h"

class HintLook : public rt::Component {
 public:
  rt::Obj tap;                // child look: the pressing fingertip
  rt::Obj drag;               // child look: the pulling hand
  std::vector<rt::Obj> taps;  // the tap controls this hint may rest on

  void onStart() override { choose(); }
  void onUpdate() override { choose(); }

  static void describe(rt::TypeBuilder<HintLook>& b);

 private:
  void choose();
};
