/*
 * Plays the item's clip through the shared SoundManager, or nothing while no instance exists.
 */
#include "recipes/meat/meatsound.h"

#include "core/SoundManager.h"

void meatsound::sound() {
  if (SoundManager::instance) SoundManager::instance->PlayEffect(clip);
}

void meatsound::describe(rt::TypeBuilder<meatsound>& b) {
  b.field("clip", &meatsound::clip).method("sound", &meatsound::sound);
}
