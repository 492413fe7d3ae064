#include "interaction/HintLook.h"

void HintLook::choose() {
  bool waiting = false;
  for (const rt::Obj& t : taps) waiting = waiting || t.activeInHierarchy();
  if (tap.activeSelf() != waiting) tap.setActive(waiting);
  if (drag.activeSelf() == waiting) drag.setActive(!waiting);
  if (follow) placeTap();
}

// A control disables its shape when tapped, and the next egg gets its shape only when the one
// before is in the bowl: the first shown control not yet tapped is the one that goes next. The
// look is placed while the hint is still hidden, so it shows on the right egg from its first frame.
void HintLook::placeTap() {
  for (const rt::Obj& t : taps)
    if (t.activeInHierarchy() && (!t.shape() || t.shapeEnabled())) {
      tap.setPosition(t.position());
      return;
    }
}

void HintLook::describe(rt::TypeBuilder<HintLook>& b) {
  b.field("tap", &HintLook::tap).field("drag", &HintLook::drag).field("taps", &HintLook::taps)
      .field("follow", &HintLook::follow);
}
