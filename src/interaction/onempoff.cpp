/*
 * A press clicks, calls "ended" on part's EmOnPart3 component, then switches off its own shape.
 */
#include "interaction/onempoff.h"

#include "core/SoundManager.h"
#include "interaction/pointer_gate.h"

void onempoff::onPointerDown() {
  playEffect(&SoundManager::buttonClick);
  callOn(part, "EmOnPart3", "ended");
  object().setShapeEnabled(false);
}

void onempoff::describe(rt::TypeBuilder<onempoff>& b) { b.field("part", &onempoff::part); }
