/*
 * Moves a tool with the pointer between press and release, then tweens it back to pos2. A press
 * sets `drag`, moves are followed only while it is set, and both a release and a pause end in
 * goHome(), which clears it. With IsPoon set, showLoad() also toggles the first child and rescales
 * mixB.
 */
#include "interaction/knifedrag.h"

#include "core/GameManager.h"
#include "interaction/pointer_gate.h"
#include "platform/engine.h"

namespace {
// Source scale by loads delivered: held takes one step off, released puts it back.
struct MixBStep { float held, released; };
// A row's released value equals the previous row's held value: if x goes from 0 to 1 during a
// drag, the release leaves mixB at 0.66 instead of 1.
constexpr MixBStep kMixB[] = {{0.66f, 1.0f}, {0.33f, 0.66f}, {0.0f, 0.33f}};
}  // namespace

// A pause cuts a drag off as it does dragmain's; a stage that took the tool over cleared `drag`.
void knifedrag::onUpdate() {
  const GameManager& g = GameManager::Instance();
  if (drag && g.ForPause && !g.ForDrag) goHome();
}

void knifedrag::onPointerDown() {
  if (pointerBlocked()) return;
  drag = true;
  const rt::Vec2 p = engine().pointerWorld();
  // Pressing 0.2 right of the centre gives offset.x = -0.2, so the tool does not jump to the
  // pointer.
  offset = object().position() - rt::Vec3{p.x, p.y, 0};
  indi1.setActive(false);
  indi2.setActive(true);
  object().setSpriteLayer("drag");
  if (IsPoon) showLoad(true);
}

void knifedrag::onPointerDrag() {
  if (pointerBlocked() || !drag) return;
  const rt::Vec2 p = engine().pointerWorld();
  object().setPosition({p.x + offset.x, p.y + offset.y, 0});
}

void knifedrag::onPointerUp() {
  if (pointerBlocked()) return;
  goHome();
}

void knifedrag::goHome() {
  drag = false;
  // Must precede the tween, since it compares the current position with home.
  soundGoingHome(object(), pos2);
  object().setSpriteLayer("default");
  object().setShapeEnabled(false);
  indi2.setActive(false);
  if (IsPoon) showLoad(false);
  tweens().moveLocal(object(), pos2, 0.01).onComplete(this, [this] {
    indi1.setActive(true);
    object().setShapeEnabled(true);
  });
}

void knifedrag::showLoad(bool held) {
  rt::Obj load = object().child(0);
  load.setActive(held);
  load.setAnimatorEnabled(held);
  load.setSpriteLayer(held ? "drag" : "default");
  if (x >= 0 && x < static_cast<int32_t>(std::size(kMixB)))
    tweens().scale(mixB, held ? kMixB[x].held : kMixB[x].released, 0.3);
}

void knifedrag::describe(rt::TypeBuilder<knifedrag>& b) {
  b.field("indi1", &knifedrag::indi1)
      .field("indi2", &knifedrag::indi2)
      .field("mixB", &knifedrag::mixB)
      .field("drag", &knifedrag::drag)
      .field("IsPoon", &knifedrag::IsPoon)
      .field("x", &knifedrag::x)
      .field("pos2", &knifedrag::pos2);
}
