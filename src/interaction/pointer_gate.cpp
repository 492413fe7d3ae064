/*
 * Shared checks and calls for pointer components, built on the GameManager flags, component type
 * names and local positions.
 */
#include "interaction/pointer_gate.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

bool pointerBlocked() {
  const GameManager& g = GameManager::Instance();
  return g.ForPause || g.ForDrag;
}

bool callOn(rt::Obj target, const char* typeName, const char* method) {
  if (!target) return false;
  // The first type match decides: its callMethod result is returned, and later components of that
  // type are not tried.
  for (rt::Component* c : target.components())
    if (c->type() && c->type()->name == typeName) return target.world()->callMethod(*c, method);
  return false;
}

void soundGoingHome(rt::Obj item, rt::Vec3 home) {
  constexpr float kInPlace = 0.05f;  // world units
  const rt::Vec3 p = item.localPosition();
  // Each axis counts alone and z is ignored: 0.04 off on both is silent, 0.06 on one plays.
  if (std::abs(p.x - home.x) > kInPlace || std::abs(p.y - home.y) > kInPlace) playEffect(&SoundManager::back2);
}
