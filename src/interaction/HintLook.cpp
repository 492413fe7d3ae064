#include "interaction/HintLook.h"

void HintLook::choose() {
  bool waiting = false;
  for (const rt::Obj& t : taps) waiting = waiting || t.activeInHierarchy();
  if (tap.activeSelf() != waiting) tap.setActive(waiting);
  if (drag.activeSelf() == waiting) drag.setActive(!waiting);
}

void HintLook::describe(rt::TypeBuilder<HintLook>& b) {
  b.field("tap", &HintLook::tap).field("drag", &HintLook::drag).field("taps", &HintLook::taps);
}
