#include "interaction/HintLook.h"

void HintLook::choose() {
  bool armed = false;
  for (const rt::Obj& t : taps)
    if (t.activeInHierarchy() && t.shape() && t.shapeEnabled()) armed = true;
  if (tap.activeSelf() != armed) tap.setActive(armed);
  if (drag.activeSelf() == armed) drag.setActive(!armed);
}

void HintLook::describe(rt::TypeBuilder<HintLook>& b) {
  b.field("tap", &HintLook::tap).field("drag", &HintLook::drag).field("taps", &HintLook::taps);
}
