/*
 * Carries out operations on scene objects through a small handle holding a world pointer and an
 * object id. Calls look the id up afresh in the world, so a handle may outlive its object: reads
 * then give a neutral value and writes do nothing. Only local transforms are stored; world-space
 * reads and writes are worked out by climbing the parent chain.
 */
#include "platform/scene/object.h"

#include "platform/scene/world.h"

namespace rt {

namespace {
// Name and tag are returned by reference, so the fallback for a dead object must outlive the call.
const std::string kEmpty;

// The pointer is looked up for immediate use and not kept in the handle; a handle without a world
// gives null too.
GameObject* live(World* w, ObjectId id) { return w ? w->get(id) : nullptr; }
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
  // Climbs to the root, prepending each ancestor: C under B under A grows from "C" to "B/C" to
  // "A/B/C".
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
  // Setting the value it already has leaves no trace event.
  if (!g || g->activeSelf == on) return;
  // Only this object's own flag changes; descendants keep theirs and are active again once it is.
  g->activeSelf = on;
  world_->trace().emit("active", {{"obj", path()}, {"v", on}});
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
  // A plain sum of angles, neither wrapped nor affected by scale: ancestors at 300 and 90 give
  // 390.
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
  // The inverse of the matrix position() applies, so x and y are stored in the parent's space.
  const Vec2 l = world_->worldMatrix(g->parent).inverse().apply(p.xy());
  // With ancestors' z summing to 5, a world z of 7 is stored as 2.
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
  // Under a parent at 90, asking for 30 stores -60.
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
  // The fallback is unit scale, not zero.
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
  // A component attached to another object is left alone; c is read here, so it must still exist.
  if (world_ && c && c->object() == *this) world_->removeComponent(c);
}

}  // namespace rt
