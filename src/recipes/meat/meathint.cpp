#include "recipes/meat/meathint.h"

void meathint::onUpdate() {
  rt::Obj self = object();
  if (!self.activeInHierarchy()) return;
  for (rt::Obj item : items)
    if (item.activeInHierarchy() && item.shape() && item.shapeEnabled()) {
      self.setPosition(item.position() + tip);
      return;
    }
}

void meathint::describe(rt::TypeBuilder<meathint>& b) {
  b.field("items", &meathint::items).field("tip", &meathint::tip);
}
