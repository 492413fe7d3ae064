#include "platform/scene/component.h"

#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace rt {

void Component::invoke(const std::string& method, double seconds) {
  World& w = world();
  const MethodInfo* m = type_ ? type_->method(method) : nullptr;
  if (!m || !m->call0) {
    // Say so at the call, not when the time comes: the name is wrong either way.
    w.trace().emit("call", {{"obj", object_.path()}, {"method", method}, {"missing", true}});
    return;
  }
  World* wp = &w;
  const ComponentId self = id_;
  w.timeline().scheduleIn(seconds, packId(self), [wp, self, method] {
    if (Component* c = wp->component(self)) wp->callMethod(*c, method);
  });
}

}  // namespace rt
