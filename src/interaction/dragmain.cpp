#include "interaction/dragmain.h"

#include "core/GameManager.h"
#include "interaction/pointer_gate.h"
#include "platform/engine.h"

// A pause (back key, focus loss, the gear) cuts the drag off: the item goes home as if let go
// off target, since the release that comes during the pause is ignored. A drop that took the
// item over set the lock; the stage has it then.
void dragmain::onUpdate() {
  if (!held_) return;
  const GameManager& g = GameManager::Instance();
  if (g.ForDrag) held_ = false;
  else if (g.ForPause) goHome();
}

void dragmain::onPointerDown() {
  if (pointerBlocked()) return;
  held_ = true;
  const rt::Vec2 p = engine().pointerWorld();
  offset = object().position() - rt::Vec3{p.x, p.y, 0};
  indi1.setActive(false);
  indi2.setActive(true);
  setLayer("drag");
}

void dragmain::onPointerDrag() {
  if (pointerBlocked() || !held_) return;
  const rt::Vec2 p = engine().pointerWorld();
  object().setPosition({p.x + offset.x, p.y + offset.y, 0});
}

void dragmain::onPointerUp() {
  if (pointerBlocked()) return;
  goHome();
}

void dragmain::goHome() {
  held_ = false;
  soundGoingHome(object(), pos2);
  setLayer("default");
  object().setShapeEnabled(false);
  indi2.setActive(false);
  tweens().moveLocal(object(), pos2, 0.01).onComplete(this, [this] {
    indi1.setActive(true);
    object().setShapeEnabled(true);
  });
}

void dragmain::setLayer(const char* layer) const {
  object().setSpriteLayer(layer);
  if (isParent) object().child(0).setSpriteLayer(layer);
}

void dragmain::describe(rt::TypeBuilder<dragmain>& b) {
  b.field("indi1", &dragmain::indi1)
      .field("indi2", &dragmain::indi2)
      .field("isParent", &dragmain::isParent)
      .field("pos2", &dragmain::pos2);
}
