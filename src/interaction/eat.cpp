/*
 * Passes presses inside a fixed world rectangle to the main camera's component as bites, except
 * while paused.
 */
#include "interaction/eat.h"

#include "core/GameManager.h"
#include "interaction/pointer_gate.h"
#include "platform/engine.h"

void eat::onPointerDown() {
  const rt::Vec2 p = engine().pointerWorld();
  if (GameManager::Instance().ForPause) return;
  // The bounds are exclusive: x = 3 is outside.
  if (p.x > -3 && p.x < 3 && p.y > -3.2f && p.y < 0)
    callOn(world().mainCamera(), "empanadasmain", "biting");
}

void eat::describe(rt::TypeBuilder<eat>& b) { (void)b; }
