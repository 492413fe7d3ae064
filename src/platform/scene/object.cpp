#include "platform/scene/object.h"

#include "platform/time/animation_passes.h"
#include "platform/engine.h"
#include "platform/scene/world.h"

namespace rt {

namespace {
const std::string kEmpty;

GameObject* live(World* w, ObjectId id) { return w ? w->get(id) : nullptr; }

void traceSound(World& w, const AudioSource& a, const char* op, const std::string& clip) {
  if (a.channel.empty()) return;
  w.engine().trace().emit("sound", {{"ch", a.channel}, {"op", op}, {"clip", clip}});
}
}  // namespace

bool Obj::valid() const { return live(world_, id_) != nullptr; }

// Identity and hierarchy ------------------------------------------------------------------------

const std::string& Obj::name() const {
  const GameObject* g = live(world_, id_);
  return g ? g->name : kEmpty;
}

const std::string& Obj::tag() const {
  const GameObject* g = live(world_, id_);
  return g ? g->tag : kEmpty;
}

std::string Obj::path() const {
  const GameObject* g = live(world_, id_);
  if (!g) return "";
  std::string p = g->name;
  for (const GameObject* a = live(world_, g->parent); a; a = live(world_, a->parent)) p = a->name + "/" + p;
  return p;
}

Obj Obj::parent() const {
  const GameObject* g = live(world_, id_);
  if (!g || !live(world_, g->parent)) return {};
  return Obj(world_, g->parent);
}

int Obj::childCount() const {
  const GameObject* g = live(world_, id_);
  return g ? static_cast<int>(g->children.size()) : 0;
}

Obj Obj::child(int i) const {
  const GameObject* g = live(world_, id_);
  if (!g || i < 0 || i >= static_cast<int>(g->children.size())) return {};
  return Obj(world_, g->children[i]);
}

// Active state ----------------------------------------------------------------------------------

void Obj::setActive(bool on) const {
  GameObject* g = live(world_, id_);
  if (!g || g->activeSelf == on) return;
  g->activeSelf = on;
  world_->engine().trace().emit("active", {{"obj", path()}, {"v", on}});
}

bool Obj::activeSelf() const {
  const GameObject* g = live(world_, id_);
  return g && g->activeSelf;
}

bool Obj::activeInHierarchy() const { return world_ && world_->activeInHierarchy(id_); }

// Transform -------------------------------------------------------------------------------------

namespace {
// World z is the sum of the local z values; only x and y go through the 2D matrix.
float parentZ(World* w, const GameObject& g) {
  float z = 0;
  for (const GameObject* a = w->get(g.parent); a; a = w->get(a->parent)) z += a->localPos.z;
  return z;
}
float parentRotation(World* w, const GameObject& g) {
  float r = 0;
  for (const GameObject* a = w->get(g.parent); a; a = w->get(a->parent)) r += a->localRot;
  return r;
}
}  // namespace

Vec3 Obj::position() const {
  const GameObject* g = live(world_, id_);
  if (!g) return {};
  const Vec2 p = world_->worldMatrix(g->parent).apply(g->localPos.xy());
  return {p.x, p.y, g->localPos.z + parentZ(world_, *g)};
}

void Obj::setPosition(Vec3 p) const {
  GameObject* g = live(world_, id_);
  if (!g) return;
  const Vec2 l = world_->worldMatrix(g->parent).inverse().apply(p.xy());
  g->localPos = {l.x, l.y, p.z - parentZ(world_, *g)};
}

Vec3 Obj::localPosition() const {
  const GameObject* g = live(world_, id_);
  return g ? g->localPos : Vec3{};
}

void Obj::setLocalPosition(Vec3 p) const {
  if (GameObject* g = live(world_, id_)) g->localPos = p;
}

float Obj::rotation() const {
  const GameObject* g = live(world_, id_);
  return g ? g->localRot + parentRotation(world_, *g) : 0.0f;
}

void Obj::setRotation(float zDeg) const {
  if (GameObject* g = live(world_, id_)) g->localRot = zDeg - parentRotation(world_, *g);
}

float Obj::localRotation() const {
  const GameObject* g = live(world_, id_);
  return g ? g->localRot : 0.0f;
}

void Obj::setLocalRotation(float zDeg) const {
  if (GameObject* g = live(world_, id_)) g->localRot = zDeg;
}

Vec3 Obj::localScale() const {
  const GameObject* g = live(world_, id_);
  return g ? g->localScale : Vec3{1, 1, 1};
}

void Obj::setLocalScale(Vec3 s) const {
  if (GameObject* g = live(world_, id_)) g->localScale = s;
}

Affine Obj::worldMatrix() const { return world_ ? world_->worldMatrix(id_) : Affine{}; }

// Components ------------------------------------------------------------------------------------

std::vector<Component*> Obj::components() const {
  return world_ ? world_->components(*this) : std::vector<Component*>{};
}

void Obj::removeComponent(Component* c) const {
  if (world_ && c && c->object() == *this) world_->removeComponent(c);
}

// Sprite ----------------------------------------------------------------------------------------

Sprite* Obj::sprite() const {
  GameObject* g = live(world_, id_);
  return g && g->sprite ? &*g->sprite : nullptr;
}

void Obj::setSprite(const std::string& image) const {
  Sprite* s = sprite();
  if (!s) return;
  s->image = image;
  world_->engine().trace().emit("sprite", {{"obj", path()}, {"sprite", image}});
}

void Obj::setSpriteLayer(const std::string& layer) const {
  if (Sprite* s = sprite()) s->layer = layer;
}

void Obj::setColor(Color c) const {
  GameObject* g = live(world_, id_);
  if (!g) return;
  if (g->sprite) g->sprite->color = c;
  else if (g->ui) g->ui->color = c;
}

Color Obj::color() const {
  const GameObject* g = live(world_, id_);
  if (!g) return {};
  if (g->sprite) return g->sprite->color;
  if (g->ui) return g->ui->color;
  return {};
}

// Collision shape -------------------------------------------------------------------------------

Shape* Obj::shape() const {
  GameObject* g = live(world_, id_);
  return g && g->shape ? &*g->shape : nullptr;
}

void Obj::setShapeEnabled(bool on) const {
  Shape* s = shape();
  if (!s || s->enabled == on) return;
  s->enabled = on;
  // A fresh epoch lets a shape switched back on touch the same partner for the first time again.
  if (on) s->epoch = ++world_->shapeEpochs_;
}

bool Obj::shapeEnabled() const {
  const Shape* s = shape();
  return s && s->enabled;
}

void Obj::addBoxShape(Vec2 size, Vec2 offset) const {
  GameObject* g = live(world_, id_);
  if (!g) return;
  Shape s;
  s.kind = Shape::Kind::Box;
  s.size = size;
  s.offset = offset;
  s.epoch = ++world_->shapeEpochs_;
  g->shape = s;
}

void Obj::addPolygonShape(std::vector<Vec2> points) const {
  GameObject* g = live(world_, id_);
  if (!g) return;
  Shape s;
  s.kind = Shape::Kind::Polygon;
  s.points = std::move(points);
  s.epoch = ++world_->shapeEpochs_;
  g->shape = s;
}

void Obj::destroyShape() const {
  if (GameObject* g = live(world_, id_)) g->shape.reset();
}

// Animator and particles ------------------------------------------------------------------------

Animator* Obj::animator() const {
  GameObject* g = live(world_, id_);
  return g && g->animator ? &*g->animator : nullptr;
}

void Obj::setAnimatorEnabled(bool on) const {
  if (animator()) rt::setAnimatorEnabled(world_->engine(), id_, on);
}

void Obj::resetAnimator() const {
  if (animator()) rt::resetAnimator(world_->engine(), id_);
}

ParticleEffect* Obj::particles() const {
  GameObject* g = live(world_, id_);
  return g && g->particles ? &*g->particles : nullptr;
}

void Obj::playParticles() const {
  if (particles()) rt::playParticles(world_->engine(), id_);
}

void Obj::stopParticles() const {
  if (particles()) rt::stopParticles(world_->engine(), id_);
}

// Audio -----------------------------------------------------------------------------------------

AudioSource* Obj::audio() const {
  GameObject* g = live(world_, id_);
  return g && g->audio ? &*g->audio : nullptr;
}

void Obj::audioPlay() const {
  AudioSource* a = audio();
  if (!a) return;
  a->playing = true;
  a->pending.push_back({AudioCommand::Op::Play, a->clip});
  traceSound(*world_, *a, "play", a->clip);
}

void Obj::audioStop() const {
  AudioSource* a = audio();
  if (!a) return;
  const std::string was = a->clip;
  a->playing = false;
  a->clip.clear();
  a->pending.push_back({AudioCommand::Op::Stop, ""});
  traceSound(*world_, *a, "stop", was);
}

void Obj::audioPlayOneShot(const std::string& clip) const {
  AudioSource* a = audio();
  if (!a) return;
  a->pending.push_back({AudioCommand::Op::OneShot, clip});
  traceSound(*world_, *a, "play", clip);
}

void Obj::setAudioClip(const std::string& clip) const {
  if (AudioSource* a = audio()) a->clip = clip;
}

void Obj::setAudioVolume(float v) const {
  AudioSource* a = audio();
  if (!a) return;
  a->volume = v;
  if (!a->channel.empty()) world_->engine().trace().emit("volume", {{"ch", a->channel}, {"v", v}});
}

// UI --------------------------------------------------------------------------------------------

UiElement* Obj::ui() const {
  GameObject* g = live(world_, id_);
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
  world_->engine().trace().emit("sprite", {{"obj", path()}, {"sprite", image}});
}

}  // namespace rt
