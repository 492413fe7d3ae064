#include "recipes/meat/meathint.h"

#include "interaction/dragmain.h"
#include "platform/scene/world.h"

rt::Obj meathint::target() const {
  for (rt::Obj item : items)
    if (item.activeInHierarchy() && item.shape() && item.shapeEnabled()) return item;
  // Nothing armed yet: the next item still to be used (a used one has lost its draggable).
  for (rt::Obj item : items)
    if (item.get<dragmain>()) return item;
  return {};
}

void meathint::onUpdate() {
  if (rt::Obj item = target()) hint.setPosition(item.position() + tip);
}

void meathint::describe(rt::TypeBuilder<meathint>& b) {
  b.field("hint", &meathint::hint).field("items", &meathint::items).field("tip", &meathint::tip);
}
