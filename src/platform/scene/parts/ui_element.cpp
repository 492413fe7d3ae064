#include "platform/scene/parts/ui_element.h"

#include "platform/scene/world.h"

namespace rt {

UiPlacement uiPlacement(const World& world, const GameObject& g) {
  // Accumulated through the chain of UI parents; the first parent without a UI part ends it.
  UiPlacement p;
  for (const GameObject* a = &g; a && a->ui; a = world.get(a->parent)) {
    p.pos = Vec2{a->localPos.x + p.pos.x * a->localScale.x, a->localPos.y + p.pos.y * a->localScale.y};
    p.scale = Vec2{p.scale.x * a->localScale.x, p.scale.y * a->localScale.y};
  }
  return p;
}

// The UI verbs of an object handle.

UiElement* Obj::ui() const {
  GameObject* g = world_ ? world_->get(id_) : nullptr;
  return g && g->ui ? &*g->ui : nullptr;
}

Button* Obj::button() const {
  UiElement* u = ui();
  return u && u->button ? &*u->button : nullptr;
}

void Obj::setInteractable(bool on) const {
  if (Button* b = button()) b->interactable = on;
}

void Obj::setImage(const std::string& image) const {
  UiElement* u = ui();
  if (!u) return;
  u->image = image;
  world_->trace().emit("sprite", {{"obj", path()}, {"sprite", image}});
}

}  // namespace rt
