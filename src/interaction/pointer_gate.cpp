#include "interaction/pointer_gate.h"

#include "core/GameManager.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

bool pointerBlocked() {
  const GameManager& g = GameManager::Instance();
  return g.ForPause || g.ForDrag;
}

bool callOn(rt::Obj target, const char* typeName, const char* method) {
  if (!target) return false;
  for (rt::Component* c : target.components())
    if (c->type() && c->type()->name == typeName) return target.world()->callMethod(*c, method);
  return false;
}
