/*
 * A press hides the hint, clicks, then takes one of three paths to the stage, and finally switches
 * off the shape. `f` is tested first, so it wins when empl is set too.
 */
#include "interaction/turnoff.h"

#include "core/SoundManager.h"
#include "interaction/pointer_gate.h"
#include "platform/time/tween_service.h"
#include "platform/scene/world.h"

void turnoff::onPointerDown() {
  indi.setActive(false);
  playEffect(&SoundManager::buttonClick);
  if (f) {
    callOn(part, "finalemp", "ended");
    tweens().moveX(obj, -1.33f, 0.25);
  } else if (empl) {
    world().sendMessage(part, function);
  } else {
    stopLoop();
    // The loop stops at once, but the stage hears only when the slide ends.
    tweens().moveX(obj, -1.33f, 0.25).onComplete(this, [this] { world().sendMessage(part, function); });
  }
  object().setShapeEnabled(false);
}

void turnoff::describe(rt::TypeBuilder<turnoff>& b) {
  b.field("obj", &turnoff::obj)
      .field("part", &turnoff::part)
      .field("indi", &turnoff::indi)
      .methodName("function", &turnoff::function, "part")
      .field("empl", &turnoff::empl)
      .field("f", &turnoff::f);
}
