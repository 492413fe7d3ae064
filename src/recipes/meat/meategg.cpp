#include "recipes/meat/meategg.h"

#include "core/SoundManager.h"
#include "platform/scene/world.h"

void meategg::crack() { playEffect(&SoundManager::eggcrack); }

// A clip that plays again (reset, re-enable) must not count the egg twice.
void meategg::animend() {
  if (told_) return;
  told_ = true;
  world().sendMessage(part, "eggAdded");
}

void meategg::describe(rt::TypeBuilder<meategg>& b) {
  b.field("part", &meategg::part)
      .method("crack", &meategg::crack)
      .method("animend", &meategg::animend);
}
