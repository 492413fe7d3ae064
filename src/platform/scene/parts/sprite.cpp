/*
 * Ranks draw layers by name and changes an object's image, layer and tint through its handle. Each
 * verb looks the object up again, so a call on a destroyed object or a missing part does nothing,
 * and only an image change is traced.
 */
#include "platform/scene/parts/sprite.h"

#include "platform/scene/world.h"

namespace rt {

int layerRank(const std::string& name) {
  if (name == "Background") return 0;
  if (name == "table") return 1;
  if (name == "Front") return 3;
  if (name == "drag") return 4;
  return 2;  // "Default", and every name no layer bears
}

// The sprite verbs of an object handle.

Sprite* Obj::sprite() const {
  GameObject* g = world_ ? world_->get(id_) : nullptr;
  return g && g->sprite ? &*g->sprite : nullptr;
}

void Obj::setSprite(const std::string& image) const {
  Sprite* s = sprite();
  if (!s) return;
  s->image = image;
  world_->trace().emit("sprite", {{"obj", path()}, {"sprite", image}});
}

void Obj::setSpriteLayer(const std::string& layer) const {
  if (Sprite* s = sprite()) s->layer = layer;
}

void Obj::setColor(Color c) const {
  GameObject* g = world_ ? world_->get(id_) : nullptr;
  if (!g) return;
  // The sprite comes first: with both parts present the UI tint stays as it was. color() reads in
  // the same order.
  if (g->sprite) g->sprite->color = c;
  else if (g->ui) g->ui->color = c;
}

Color Obj::color() const {
  const GameObject* g = world_ ? world_->get(id_) : nullptr;
  if (!g) return {};
  if (g->sprite) return g->sprite->color;
  if (g->ui) return g->ui->color;
  return {};
}

}  // namespace rt
