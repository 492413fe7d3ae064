/*
 * Stores the scene's object tree and its components in slots, and resolves ids by comparing
 * generations so that a stale id finds nothing. Changes to the tree bump version counters, and the
 * cached scene order, holding lists and main camera are recomputed when their recorded versions
 * differ. destroy and removeComponent mark and queue, and flushDestroyed later frees what was
 * queued. Where component code is called, ids are gathered first and resolved again before each
 * call, because that code may remove the next receiver.
 */
#include "platform/scene/world.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <new>

#include "platform/scene/reflection.h"

namespace rt {

World::World(Trace& trace, Timeline& timeline, Engine* host) : trace_(trace), timeline_(timeline), host_(host) {}

World::~World() {
  // Components may hold handles into the world; drop them before the objects.
  for (auto& slot : components_) slot.value.c.reset();
  // Objects are built with placement new, so their destructors must be called by hand before the
  // memory under them is released. A null slot holds no object.
  for (auto& slot : objects_)
    if (slot.value) slot.value->~GameObject();
  // Just the first kHeapBlocks entries were allocated singly. With 40 blocks, 0 to 31 are deleted
  // here and 32 to 39 go with their chunks below.
  for (size_t i = 0; i < blocks_.size() && i < kHeapBlocks; ++i) delete blocks_[i];
  for (Block* c : chunks_) largeFree(c, kBlocksPerChunk * sizeof(Block), alignof(Block));
}

// Finds the memory for a slot, adding blocks until its block exists. Index 600 is place 88 of
// block 2 (600 / 256 and 600 % 256), so blocks_ must hold at least three entries.
GameObject* World::place(uint32_t index) {
  // A new block is left unset: objects are built in place.
  while (index / kBlock >= blocks_.size()) {
    const size_t b = blocks_.size();
    if (b < kHeapBlocks) {
      // The unique_ptr keeps the block owned in case push_back throws; ownership is given up once
      // the list has it.
      std::unique_ptr<Block> block(new Block);
      blocks_.push_back(block.get());
      block.release();  // owned by blocks_ from here on
      continue;
    }
    // A chunk is opened when the count past the heap blocks is a multiple of kBlocksPerChunk, so
    // first at block 32; the blocks that follow are carved from it.
    if ((b - kHeapBlocks) % kBlocksPerChunk == 0) {
      blocks_.reserve(blocks_.size() + kBlocksPerChunk);  // a failed push leaves no chunk unowned
      chunks_.reserve(chunks_.size() + 1);
      chunks_.push_back(static_cast<Block*>(largeAllocate(kBlocksPerChunk * sizeof(Block), alignof(Block))));
    }
    blocks_.push_back(chunks_.back() + (b - kHeapBlocks) % kBlocksPerChunk);
  }
  // This address is raw storage until create builds an object there, and again after destroyNow
  // has run the destructor.
  return reinterpret_cast<GameObject*>(blocks_[index / kBlock]->bytes) + index % kBlock;
}

// ---------------------------------------------------------------------------------------------
// Objects

Obj World::create(const std::string& name, Obj parent) {
  const uint32_t index = objects_.acquire();
  auto& slot = objects_[index];
  slot.value = new (place(index)) GameObject();
  slot.value->name = name;
  slot.value->createdSerial = ++serial_;
  const ObjectId id{index, slot.generation};
  // A parent that is gone or belongs to another world counts as no parent, and the new object
  // becomes a root.
  GameObject* p = parent.world() == this ? get(parent.id()) : nullptr;
  if (p) {
    slot.value->parent = parent.id();
    p->children.push_back(id);
  } else {
    rootOrder_.push_back(id);
  }
  // Invalidates the cached scene order and whatever is keyed on it; every change to the tree has
  // to do this.
  ++structureVersion_;
  return Obj(this, id);
}

// Puts a parent before its children and siblings in list order, recursing once per level of the
// tree. An id that no longer resolves adds nothing.
void World::collect(ObjectId id, std::vector<ObjectId>& out) const {
  const GameObject* g = get(id);
  if (!g) return;
  out.push_back(id);
  for (ObjectId c : g->children) collect(c, out);
}

const std::vector<ObjectId>& World::sceneOrder() const {
  // The recorded version starts at the largest uint64_t while the structure version starts at 0,
  // so the first call builds the list.
  if (orderVersion_ != structureVersion_) {
    order_.clear();
    for (ObjectId r : rootOrder_) collect(r, order_);
    orderVersion_ = structureVersion_;
  }
  return order_;
}

const std::vector<ObjectId>& World::holding(Holding what) const {
  HoldingList& list = holding_[static_cast<size_t>(what)];
  // Second key of the cache besides the tree version: giving an existing object a shape changes no
  // structure, yet must refresh the list. Part counters are shared by all worlds, so another world
  // can cause a harmless rebuild.
  uint64_t made = 0;
  switch (what) {
    case Holding::Components: made = componentsVersion_; break;
    case Holding::Shape: made = Part<Shape>::madeCount(); break;
    case Holding::Animator: made = Part<Animator>::madeCount(); break;
    case Holding::Particles: made = Part<ParticleEffect>::madeCount(); break;
    case Holding::Audio: made = Part<AudioSource>::madeCount(); break;
  }
  if (list.structure != structureVersion_ || list.made != made) {
    list.ids.clear();
    for (ObjectId id : sceneOrder()) {
      // Reads the slot directly, so building a list does not make the lag catch up on every
      // object.
      const GameObject& g = *objects_[id.index].value;
      bool has = false;
      switch (what) {
        case Holding::Components: has = !g.components.empty(); break;
        case Holding::Shape: has = g.shape.has_value(); break;
        case Holding::Animator: has = g.animator.has_value(); break;
        case Holding::Particles: has = g.particles.has_value(); break;
        case Holding::Audio: has = g.audio.has_value(); break;
      }
      if (has) list.ids.push_back(id);
    }
    list.structure = structureVersion_;
    list.made = made;
  }
  return list.ids;
}

std::vector<Obj> World::all() const {
  const std::vector<ObjectId>& order = sceneOrder();
  std::vector<Obj> out;
  out.reserve(order.size());
  // Objects marked for destruction are included until they are flushed. The const_cast is needed
  // because a handle carries a non-const World.
  for (ObjectId id : order) out.emplace_back(const_cast<World*>(this), id);
  return out;
}

std::vector<Obj> World::roots() const {
  std::vector<Obj> out;
  for (ObjectId r : rootOrder_)
    if (get(r)) out.emplace_back(const_cast<World*>(this), r);
  return out;
}

Obj World::find(const std::string& name) const {
  // An object on its way out is not handed to anyone who would keep it.
  for (ObjectId id : sceneOrder()) {
    const GameObject* g = get(id);
    if (g->name == name && !g->destroyPending) return Obj(const_cast<World*>(this), id);
  }
  return {};
}

// Walks down one name per level. For "a/b", the first round looks for "a" among the roots and the
// second for "b" among its children. It takes the first match at each level and does not
// backtrack: if two roots are named "a" and just the second has a "b", the result is empty.
Obj World::findPath(const std::string& path) const {
  size_t start = 0;
  ObjectId cur;
  bool first = true;
  while (true) {
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const std::vector<ObjectId>* level = &rootOrder_;
    if (!first) {
      const GameObject* g = get(cur);
      if (!g) return {};
      level = &g->children;
    }
    ObjectId next;
    for (ObjectId c : *level) {
      const GameObject* g = get(c);
      if (g && g->name == part && !g->destroyPending) {
        next = c;
        break;
      }
    }
    // One missing level ends the search. An empty part, as in "a/" or an empty path, matches only
    // an object whose name is empty.
    if (next.isNone()) return {};
    cur = next;
    first = false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return Obj(const_cast<World*>(this), cur);
}

Obj World::mainCamera() const {
  // Asked several times a frame (pointer mapping, drawing, the game's own calls).
  if (cameraVersion_ != structureVersion_ || cameraMarks_ != destroyMarks_) {
    // A tagged object ends the walk at once. The first object with a camera is merely remembered,
    // since a tagged one may still come later in the order.
    ObjectId tagged, withCamera;
    for (ObjectId id : sceneOrder()) {
      const GameObject* g = get(id);
      // Skipping marked objects makes the answer depend on destroyMarks_ as well, because marking
      // leaves the structure version unchanged.
      if (g->destroyPending) continue;
      if (g->tag == "MainCamera") {
        tagged = id;
        break;
      }
      if (withCamera.isNone() && g->camera) withCamera = id;
    }
    camera_ = tagged.isNone() ? withCamera : tagged;
    cameraVersion_ = structureVersion_;
    cameraMarks_ = destroyMarks_;
  }
  // The absence of a camera is cached too, so a scene without one is not walked again on each
  // call.
  if (camera_.isNone()) return {};
  return Obj(const_cast<World*>(this), camera_);
}

// Moves the child in the tree without touching its local transform, so its place in the world can
// change. An unresolvable parent makes it a root.
void World::setParent(Obj child, Obj parent) {
  GameObject* c = get(child.id());
  if (!c) return;
  GameObject* p = parent.world() == this ? get(parent.id()) : nullptr;
  // Refuse cycles: the new parent may not lie inside the child.
  for (ObjectId a = parent.id(); p && !a.isNone();) {
    // Climbs from the new parent to its root. Moving A under its own grandchild C meets C, then B,
    // then A, and is refused with the tree unchanged.
    if (a == child.id()) {
      assert(false && "setParent: the new parent lies inside the child; the tree would become a cycle");
      return;
    }
    const GameObject* g = get(a);
    a = g ? g->parent : ObjectId{};
  }
  // Detaching comes before attaching, so the child is never listed twice. Giving it the parent it
  // already has moves it to the end of the siblings.
  if (GameObject* old = get(c->parent)) {
    std::erase(old->children, child.id());
  } else {
    std::erase(rootOrder_, child.id());
  }
  if (p) {
    c->parent = parent.id();
    p->children.push_back(child.id());
  } else {
    c->parent = {};
    rootOrder_.push_back(child.id());
  }
  ++structureVersion_;
}

void World::keepAcrossLoads(Obj o) {
  GameObject* g = get(o.id());
  if (!g) return;
  // Only whole top-level trees survive a load, so a kept child moves to the top level.
  if (get(g->parent)) {
    // Position and rotation are read before the move and written back after it, because setParent
    // would otherwise leave the old local values to be read against no parent.
    const Vec3 p = o.position();
    const float r = o.rotation();
    setParent(o, {});
    o.setPosition(p);
    o.setRotation(r);
  }
  // clearScene tests this flag on roots alone; the descendants stay because their root does.
  g->keepAcrossLoads = true;
}

size_t World::objectCount() const {
  size_t n = 0;
  // Counts occupied slots, including objects that are marked but not yet flushed.
  for (const auto& s : objects_)
    if (s.value) ++n;
  return n;
}

// ---------------------------------------------------------------------------------------------
// Transforms

Affine World::worldMatrix(ObjectId id) const {
  const GameObject* g = get(id);
  if (!g) return {};
  const Affine local = Affine::trs(g->localPos.xy(), g->localRot, {g->localScale.x, g->localScale.y});
  // The local transform applies first and the ancestors' after it, so the parent's matrix stands
  // on the left. An id that does not resolve gives a default Affine.
  if (get(g->parent)) return worldMatrix(g->parent) * local;
  return local;
}

bool World::activeInHierarchy(ObjectId id) const {
  const GameObject* g = get(id);
  if (!g) return false;
  // One inactive ancestor is enough to make the object inactive, whatever its own flag says.
  for (; g; g = get(g->parent))
    if (!g->activeSelf) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Components

Component* World::addComponent(Obj o, std::unique_ptr<Component> c, const TypeInfo* type) {
  GameObject* g = get(o.id());
  // On failure the component is destroyed with the unique_ptr, so the caller must not keep a raw
  // pointer to it.
  if (!g || !c) return nullptr;
  const uint32_t index = components_.acquire();
  const ComponentId id{index, components_[index].generation};
  ComponentSlot& slot = components_[index].value;
  // The back references are filled in before the component becomes reachable through its slot, so
  // lookups find it complete.
  c->object_ = Obj(this, o.id());
  c->id_ = id;
  c->type_ = type;
  c->engine_ = host_;
  slot.c = std::move(c);
  slot.owner = o.id();
  slot.removed = false;
  slot.started = false;
  g->components.push_back(id);
  ++componentsVersion_;
  // Queued here even if the owner is inactive; takeUnstarted decides when it may start.
  unstarted_.push_back(id);
  return slot.c.get();
}

Component* World::component(ComponentId id) const {
  if (id.isNone() || id.index >= components_.size()) return nullptr;
  const auto& s = components_[id.index];
  // A removed component still exists until the flush but is hidden here, so code already running
  // in it can finish while lookups miss it.
  if (s.generation != id.generation || s.value.removed) return nullptr;
  return s.value.c.get();
}

std::vector<Component*> World::components(Obj o) const {
  std::vector<Component*> out;
  const GameObject* g = o.world() == this ? get(o.id()) : nullptr;
  if (!g) return out;
  for (ComponentId id : g->components)
    if (Component* c = component(id)) out.push_back(c);
  return out;
}

// Both hasStartable and takeUnstarted use this test, which keeps their answers in agreement.
bool World::startable(ComponentId id) const {
  if (!component(id)) return false;
  const ObjectId owner = components_[id.index].value.owner;
  const GameObject* g = get(owner);
  return g && !g->destroyPending && activeInHierarchy(owner);
}

bool World::hasStartable() const {
  return std::any_of(unstarted_.begin(), unstarted_.end(), [this](ComponentId id) { return startable(id); });
}

// Sorts the queue three ways. With A on an active object, B on an inactive one and C on one marked
// for destruction, A is returned, B stays queued and C is dropped.
std::vector<ComponentId> World::takeUnstarted() {
  std::vector<ComponentId> ready;
  std::vector<ComponentId> waiting;
  for (ComponentId id : unstarted_) {
    if (!component(id)) continue;  // gone before it started
    ComponentSlot& s = components_[id.index].value;
    const GameObject* g = get(s.owner);
    if (startable(id)) {
      // Set before the caller has run onStart, so started() means handed out for starting, not
      // that the hook has finished.
      s.started = true;
      ready.push_back(id);
    } else if (g && !g->destroyPending) {
      waiting.push_back(id);
    }
  }
  unstarted_ = std::move(waiting);
  return ready;
}

bool World::started(ComponentId id) const {
  return component(id) && components_[id.index].value.started;
}

// An id that is stale or was never valid also counts as removed, so callers need no separate test
// for existence.
bool World::removed(ComponentId id) const {
  if (!component(id)) return true;
  const GameObject* g = get(components_[id.index].value.owner);
  return !g || g->destroyPending;
}

void World::removeComponent(Component* c) {
  // A second removal stops here, because component() no longer returns a removed one. The pointer
  // is read for its id, so it must still point at a live component.
  if (!c || component(c->id()) != c) return;
  ComponentSlot& s = components_[c->id().index].value;
  s.removed = true;
  // Delayed calls are cancelled now, while the component itself is freed at the flush; a component
  // can therefore remove itself from one of its own methods.
  timeline_.cancelOwner(packId(c->id()));
  if (GameObject* g = get(s.owner)) std::erase(g->components, c->id());
  ++componentsVersion_;
  pendingRemove_.push_back(c->id());
}

void World::releaseComponent(ComponentId id) {
  if (id.isNone() || id.index >= components_.size()) return;
  // Compares the generation directly instead of using component(), which would return null for
  // exactly the removed components that have to be freed here.
  if (components_[id.index].generation != id.generation) return;
  ComponentSlot& s = components_[id.index].value;
  timeline_.cancelOwner(packId(id));
  // The component's destructor runs while the slot is still taken; the slot is offered for reuse
  // last.
  s.c.reset();
  s.owner = {};
  s.removed = false;
  s.started = false;
  components_.release(id.index);
}

// ---------------------------------------------------------------------------------------------
// Messages by name

namespace {
// A component added without a TypeInfo has no methods callable by name.
const MethodInfo* methodOf(const Component& c, const std::string& method) {
  return c.type() ? c.type()->method(method) : nullptr;
}
}  // namespace

bool World::sendMessage(Obj target, const std::string& method) { return send(target, method, nullptr); }

bool World::sendMessage(Obj target, const std::string& method, int arg) { return send(target, method, &arg); }

bool World::send(Obj target, const std::string& method, const int* arg) {
  // Receivers are collected as ids before any call, because a called method may add or remove
  // components on the target. Ones added during the calls do not get this message.
  std::vector<ComponentId> receivers;
  for (Component* c : components(target)) {
    const MethodInfo* m = methodOf(*c, method);
    // Without a value, a method that has just the int form does not qualify. With a value, either
    // form does.
    if (m && (m->call0 || (arg && m->call1))) receivers.push_back(c->id());
  }
  nlohmann::json ev{{"obj", target.path()}, {"method", method}};
  if (receivers.empty()) {
    ev["missing"] = true;
    trace_.emit("call", ev);
    return false;
  }
  // Traced before the calls, so the event precedes whatever the receivers trace themselves.
  trace_.emit("call", ev);
  for (ComponentId id : receivers) {
    Component* c = component(id);
    if (!c) continue;  // removed by an earlier receiver
    // The filter above admitted a component only if one of the two forms below can be called, so
    // call0 is set whenever the int form is not chosen.
    const MethodInfo* m = methodOf(*c, method);
    // A method without a parameter ignores the value, as a button wired with one expects.
    if (arg && m->call1) m->call1(*c, *arg);
    else m->call0(*c);
  }
  return true;
}

bool World::callMethod(Component& c, const std::string& method) {
  const MethodInfo* m = methodOf(c, method);
  nlohmann::json ev{{"obj", c.object().path()}, {"method", method}};
  // No value can be passed here, so a method declared with just the int form is traced as missing.
  if (!m || !m->call0) {
    ev["missing"] = true;
    trace_.emit("call", ev);
    return false;
  }
  trace_.emit("call", ev);
  m->call0(c);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Copies

Obj World::instantiate(Obj source) {
  if (!get(source.id())) return {};
  // Copy the tree object by object, remembering where each original went.
  std::map<uint64_t, ObjectId> copyOf;
  // Filled while the tree is copied and used afterwards: references are redirected and onCreate is
  // called once all the copies exist.
  std::vector<std::pair<Component*, Component*>> copiedComponents;  // original, copy
  std::function<Obj(ObjectId, Obj)> copyTree = [&](ObjectId id, Obj parent) -> Obj {
    const GameObject src = *get(id);  // by value: creating objects may move the slots
    Obj dst = create(src.name, parent);
    GameObject* g = get(dst.id());
    // Fields are carried over one by one. destroyPending and keepAcrossLoads are left out, so a
    // copy starts unmarked and does not survive a load by itself.
    g->tag = src.tag;
    g->activeSelf = src.activeSelf;
    g->localPos = src.localPos;
    g->localRot = src.localRot;
    g->localScale = src.localScale;
    g->sprite = src.sprite;
    g->shape = src.shape;
    // Assigning the shape copied the original's epoch too; the copy needs one of its own.
    if (g->shape) g->shape->epoch = nextShapeEpoch();
    g->animator = src.animator;
    g->particles = src.particles;
    g->audio = src.audio;
    // Entries still pending on the original are dropped so that the copy does not repeat them.
    if (g->audio) g->audio->pending.clear();
    g->ui = src.ui;
    if (g->ui && g->ui->button) g->ui->button->listeners.clear();  // run-time wiring stays behind
    g->camera = src.camera;
    copyOf[packId(id)] = dst.id();
    for (ComponentId cid : src.components) {
      Component* orig = component(cid);
      // Without a type and its make function there is no way to build a second instance, so such a
      // component is missing from the copy.
      if (!orig || !orig->type() || !orig->type()->make) continue;
      Component* copy = addComponent(dst, orig->type()->make(), orig->type());
      // Both components share one type, so the same address function fits each. Members not
      // declared in describe() keep the values that make gave them.
      for (const FieldInfo& f : orig->type()->fields) codecOf(f.kind).copy(f.address(*copy), f.address(*orig));
      copiedComponents.emplace_back(orig, copy);
    }
    for (ObjectId c : src.children) copyTree(c, dst);
    return dst;
  };
  const Vec3 pos = source.position();
  const float rot = source.rotation();
  Obj top = copyTree(source.id(), {});
  // At the top level the copy stands where the original stands in the world.
  GameObject* tg = get(top.id());
  // A root's local position and rotation are its world ones, so the values read from the source
  // can be stored directly. The scale stays as copied.
  tg->localPos = pos;
  tg->localRot = rot;

  // References to objects outside the copied tree are not in the map and keep pointing at the same
  // object as the original's do.
  auto remap = [&](Obj& o) {
    auto it = copyOf.find(packId(o.id()));
    if (it != copyOf.end() && o.world() == this) o = Obj(this, it->second);
  };
  // A separate pass, because a field may refer to an object that was copied later than its own.
  for (auto& [orig, copy] : copiedComponents) {
    for (const FieldInfo& f : copy->type()->fields) codecOf(f.kind).refs(f.address(*copy), remap);
  }
  // Click bindings store plain ids in the button instead of reflected fields, so the codecs do not
  // reach them.
  for (auto& [orig, dst] : copyOf) {
    GameObject* g = get(dst);
    if (g && g->ui && g->ui->button)
      for (ClickBinding& b : g->ui->button->onClick) {
        auto it = copyOf.find(packId(b.target));
        if (it != copyOf.end()) b.target = it->second;
      }
  }
  std::vector<ComponentId> created;
  for (auto& [orig, copy] : copiedComponents) created.push_back(copy->id());
  // Each id is resolved again, since an earlier onCreate may have removed a later component.
  for (ComponentId id : created)
    if (Component* c = component(id)) c->onCreate();
  return top;
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::destroy(Obj o) {
  GameObject* g = o.world() == this ? get(o.id()) : nullptr;
  // Repeated calls queue nothing more. If a child was queued before its parent, both ids are in
  // the queue, and whichever no longer resolves at the flush is skipped.
  if (!g || g->destroyPending) return;
  std::function<void(ObjectId)> mark = [&](ObjectId id) {
    GameObject* m = get(id);
    if (!m) return;
    // The whole subtree is marked at once, so name lookups and the main camera skip it from now
    // on.
    m->destroyPending = true;
    for (ObjectId c : m->children) mark(c);
  };
  mark(o.id());
  // The tree itself has not changed yet, so this counter is what makes mainCamera look again.
  ++destroyMarks_;
  // Queuing the top is enough, because destroyNow goes down through the children.
  pendingDestroy_.push_back(o.id());
}

void World::destroyNow(ObjectId id) {
  GameObject* g = get(id);
  if (!g) return;
  // A copy, because each child erases itself from this object's list as it goes.
  const std::vector<ObjectId> children = g->children;
  for (ObjectId c : children) destroyNow(c);
  g = get(id);
  // Listeners run while the object can still be looked up and its components still exist.
  for (const auto& fn : destroyListeners_) fn(id);
  for (ComponentId cid : g->components) releaseComponent(cid);
  g->components.clear();
  if (GameObject* p = get(g->parent)) std::erase(p->children, id);
  else std::erase(rootOrder_, id);
  // Gone from lookups before its parts go, as it always was.
  objects_[id.index].value = nullptr;
  // Ends the object's life but not its storage. The slot is released afterwards, so an object
  // created during the destructor cannot be placed on top of this one.
  g->~GameObject();
  objects_.release(id.index);
  ++structureVersion_;
}

void World::flushDestroyed() {
  // Destroying may run destructors that destroy more; loop until nothing is left.
  while (!pendingDestroy_.empty() || !pendingRemove_.empty()) {
    // The queue is taken over before working through it, so anything queued meanwhile lands in the
    // emptied member and is handled in the next round.
    std::vector<ObjectId> objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (ObjectId id : objs) destroyNow(id);
    std::vector<ComponentId> comps = std::move(pendingRemove_);
    pendingRemove_.clear();
    // Removed components were taken off their object's list, so destroyNow does not reach them and
    // they are freed here.
    for (ComponentId id : comps) releaseComponent(id);
  }
}

void World::clearScene() {
  // Collected first, because destroyNow edits rootOrder_.
  std::vector<ObjectId> going;
  for (ObjectId r : rootOrder_) {
    const GameObject* g = get(r);
    if (g && !g->keepAcrossLoads) going.push_back(r);
  }
  for (ObjectId id : going) destroyNow(id);
  // Also completes destructions and removals queued earlier, including those inside kept trees.
  // Queued ids of objects already gone resolve to nothing.
  flushDestroyed();
}

}  // namespace rt
