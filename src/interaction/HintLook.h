// Beside a hint that one stage shares between tap controls and draggable items: the hint wears
// its tap look while one of its tap controls is still on the counter (active) and its drag look
// once they are all gone, so the player can tell "tap this" from "drag this". It lives on an
// object of its own that stays active, so the look is right the moment the stage shows the hint.
// With `follow`, the tap look rests on the first of its tap controls still waiting: the eggs go
// one by one in that order, and the hint always shows the one that goes next.
#pragma once
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class HintLook : public rt::Component {
 public:
  rt::Obj tap;                // the hint's child look: the pressing fingertip
  rt::Obj drag;               // the hint's child look: the pulling hand
  std::vector<rt::Obj> taps;  // the tap controls the hint rests on first
  bool follow = false;        // the tap look moves onto the first of `taps` still waiting

  void onStart() override { choose(); }
  void onUpdate() override { choose(); }

  static void describe(rt::TypeBuilder<HintLook>& b);

 private:
  void choose();
  void placeTap();
};
