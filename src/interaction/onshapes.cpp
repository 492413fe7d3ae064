/*
 * Answers a press in one of three ways chosen by btn and flip: slide obj and message part at once,
 * slide itself and message part afterwards, or fly to obj and call RingDone. The shape goes off
 * before any tween starts.
 */
#include "interaction/onshapes.h"

#include "core/SoundManager.h"
#include "interaction/pointer_gate.h"
#include "platform/time/tween_service.h"
#include "platform/scene/world.h"

void onshapes::onPointerDown() {
  indi.setActive(false);
  playEffect(&SoundManager::buttonClick);
  object().setShapeEnabled(false);
  if (btn && flip) {
    tweens().moveX(obj, -1.33f, 0.25);
    world().sendMessage(part, function);
  } else if (btn) {
    tweens().moveX(object(), -1.88f, 0.25).onComplete(this, [this] { world().sendMessage(part, function); });
  } else {
    playEffect(&SoundManager::bread);
    tweens().move(object(), obj.position(), 1.5).onComplete(this, [this] {
      callOn(part, "EmOnPart3", "RingDone");
      // obj appears as the flying object hides, so one replaces the other in place.
      obj.setActive(true);
      object().setActive(false);
    });
  }
}

void onshapes::describe(rt::TypeBuilder<onshapes>& b) {
  b.field("obj", &onshapes::obj)
      .field("part", &onshapes::part)
      .field("indi", &onshapes::indi)
      .methodName("function", &onshapes::function, "part")
      .field("btn", &onshapes::btn)
      .field("flip", &onshapes::flip);
}
