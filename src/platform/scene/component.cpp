#include "platform/scene/component.h"

#include "platform/engine.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace rt {

World& Component::world() const { return engine_->world(); }

TweenService& Component::tweens() const { return engine_->tweens(); }

void Component::invoke(const std::string& method, double seconds) {
  const MethodInfo* m = type_ ? type_->method(method) : nullptr;
  if (!m || !m->call0) {
    // Say so at the call, not when the time comes: the name is wrong either way.
    engine_->trace().emit("call", {{"obj", object_.path()}, {"method", method}, {"missing", true}});
    return;
  }
  World* w = &engine_->world();
  const ComponentId self = id_;
  engine_->timeline().scheduleIn(seconds, ownerKey(self), [w, self, method] {
    if (Component* c = w->component(self)) w->callMethod(*c, method);
  });
}

}  // namespace rt
