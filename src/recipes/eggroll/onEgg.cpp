/*
 * Passes the end of an egg's animation to the stage at once, by name, and plays the sound 0.4
 * later.
 */
#include "recipes/eggroll/onEgg.h"

#include "core/SoundManager.h"
#include "interaction/pointer_gate.h"

void onEgg::animend() {
  callOn(part, "eggPart1", "eggAdded");
  invoke("eggs", 0.4);
}

void onEgg::eggs() { playEffect(&SoundManager::back2); }

void onEgg::describe(rt::TypeBuilder<onEgg>& b) {
  b.field("part", &onEgg::part).method("animend", &onEgg::animend).method("eggs", &onEgg::eggs);
}
