// World: the objects and components of the loaded scene (plus the ones kept across loads),
// in flat slot arrays addressed by generation-checked ids.
#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/parts/animator.h"
#include "platform/scene/parts/audio_source.h"
#include "platform/scene/parts/camera.h"
#include "platform/scene/component.h"
#include "platform/base/ids.h"
#include "platform/base/large_pages.h"
#include "platform/base/math.h"
#include "platform/base/slot_pool.h"
#include "platform/base/timeline.h"
#include "platform/base/trace.h"
#include "platform/scene/object.h"
#include "platform/scene/parts/particles.h"
#include "platform/scene/parts/shape.h"
#include "platform/scene/parts/sprite.h"
#include "platform/scene/parts/ui_element.h"

namespace rt {

class Engine;

// An optional part held out of line, with std::optional's interface. Most objects have one or
// two parts; held inline, every per-frame walk would read each object's whole spread of parts.
template <class T>
class Part {
 public:
  Part() = default;
  Part(std::nullopt_t) {}
  Part(const T& v) : p_(std::make_unique<T>(v)) { noteMade(); }
  Part(T&& v) : p_(std::make_unique<T>(std::move(v))) { noteMade(); }
  Part(const Part& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {
    if (p_) noteMade();
  }
  Part(Part&& o) noexcept : p_(std::move(o.p_)) {}  // the part only changes hands
  Part& operator=(const Part& o) {
    if (this != &o) {
      if (!o.p_) p_.reset();
      else *this = *o.p_;
    }
    return *this;
  }
  Part& operator=(Part&& o) noexcept {
    if (!p_ && o.p_) noteMade();
    p_ = std::move(o.p_);
    return *this;
  }
  Part& operator=(std::nullopt_t) {
    p_.reset();
    return *this;
  }
  Part& operator=(const T& v) {
    if (p_) *p_ = v;
    else p_ = std::make_unique<T>(v), noteMade();
    return *this;
  }
  Part& operator=(T&& v) {
    if (p_) *p_ = std::move(v);
    else p_ = std::make_unique<T>(std::move(v)), noteMade();
    return *this;
  }
  template <class... A>
  T& emplace(A&&... args) {
    p_ = std::make_unique<T>(std::forward<A>(args)...);
    noteMade();
    return *p_;
  }
  void reset() { p_.reset(); }
  bool has_value() const { return p_ != nullptr; }
  explicit operator bool() const { return p_ != nullptr; }
  T* operator->() { return p_.get(); }
  const T* operator->() const { return p_.get(); }
  T& operator*() { return *p_; }
  const T& operator*() const { return *p_; }

  // Bumps whenever any object anywhere gains a part of this kind, however it was given: the
  // world's lists of the objects holding one are rebuilt when it moves. Losing a part needs no
  // bump (the lists' users test the part anyway).
  static uint64_t madeCount() { return made_.load(std::memory_order_relaxed); }

 private:
  static void noteMade() { made_.fetch_add(1, std::memory_order_relaxed); }
  static inline std::atomic<uint64_t> made_{0};
  std::unique_ptr<T> p_;
};

// What the per-frame passes read comes first, in the object's first two cache lines (aligned,
// so they are the same two lines for every object): the walk over the tree, what draws, and
// the transform that tweens write. What only loads, lookups and the rebuilt lists read
// follows.
struct alignas(64) GameObject {
  bool activeSelf = true;
  bool destroyPending = false;
  bool keepAcrossLoads = false;
  std::vector<ObjectId> children;
  Part<Sprite> sprite;
  Part<ParticleEffect> particles;
  Part<UiElement> ui;
  Part<Camera> camera;

  alignas(64) ObjectId parent;
  Vec3 localPos;
  float localRot = 0;  // degrees about z
  Vec3 localScale{1, 1, 1};
  Part<Shape> shape;
  Part<Animator> animator;
  Part<AudioSource> audio;

  std::vector<ComponentId> components;
  uint64_t createdSerial = 0;  // scene order of creation (copies get later serials)
  std::string name;
  std::string tag = "Untagged";
};

class World {
 public:
  // `host` is handed to every component for Component::engine(); the world itself never
  // uses it (it sits above this layer and is only declared here).
  World(Trace& trace, Timeline& timeline, Engine* host = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The services the scene itself needs: what it reports, and the game-time queue on which
  // its components' delayed calls and its animators' events wait.
  Trace& trace() const { return trace_; }
  Timeline& timeline() const { return timeline_; }
  // Told of each object as it is destroyed, before its components go (the tween service
  // drops the object's tweens here).
  void addDestroyListener(std::function<void(ObjectId)> fn) { destroyListeners_.push_back(std::move(fn)); }
  // While game time runs its due calls one instant after another, the tween service may leave
  // the values of objects nobody looked at behind that instant. Looking an object up (get)
  // first asks the lag to bring it up to date, so no one ever sees a value behind the clock.
  class Lag {
   public:
    virtual void catchUp(ObjectId id) = 0;

   protected:
    ~Lag() = default;
  };
  void setLag(Lag* lag) { lag_ = lag; }

  // Objects.
  Obj create(const std::string& name, Obj parent = {});
  // Inline: every per-frame pass resolves each object through these.
  GameObject* get(ObjectId id) {
    GameObject* g = peek(id);
    if (g && lag_) lag_->catchUp(id);
    return g;
  }
  // The object as it is, without catching up a lag: for the one that keeps the lag.
  GameObject* peek(ObjectId id) {
    if (id.isNone() || id.index >= objects_.size()) return nullptr;
    auto& s = objects_[id.index];
    return s.generation == id.generation ? s.value : nullptr;
  }
  // Starts fetching the slot that peek will read, for a lookup coming soon.
  void prefetchSlot(ObjectId id) const {
    if (id.index < objects_.size()) __builtin_prefetch(&objects_[id.index]);
  }
  const GameObject* get(ObjectId id) const { return const_cast<World*>(this)->get(id); }
  Obj handle(ObjectId id) { return Obj(this, id); }
  Obj find(const std::string& name) const;        // exact name, first in scene order, active or not
  Obj findPath(const std::string& path) const;    // "a/b/c" from a root object
  std::vector<Obj> roots() const;                 // top-level objects in scene order
  std::vector<Obj> all() const;                   // every live object, depth-first scene order
  // The same order as ids, kept between calls and rebuilt after a structure change. Valid
  // until the next create, destroy or reparent; copy it to walk while changing the tree.
  const std::vector<ObjectId>& sceneOrder() const;
  const std::vector<ObjectId>& rootIds() const { return rootOrder_; }  // top-level, scene order
  // The object tagged "MainCamera" (or with a camera). Kept until the tree changes or an object
  // is marked for destruction: tags and cameras are set when an object is made (loader, copy,
  // or right after create), never later.
  Obj mainCamera() const;
  void setParent(Obj child, Obj parent);
  void keepAcrossLoads(Obj o);
  // Copy an object (with children, parts and components and their field values) at the top
  // level of the scene. References inside the copied tree point at the copies. The copies'
  // components get onCreate at once and onStart before their first frame.
  Obj instantiate(Obj source);

  // Destruction is deferred to the end of the frame; it cancels the tweens and delayed calls
  // of what goes. A removed component is no longer found by lookups from the moment it is removed.
  void destroy(Obj o);
  void removeComponent(Component* c);
  void flushDestroyed();      // end of frame
  void clearScene();          // every object not kept across loads goes, at once

  // Components. addComponent does not call onCreate (the loader and instantiate call it once
  // everything is in place); the component waits for onStart like any other.
  Component* addComponent(Obj o, std::unique_ptr<Component> c, const TypeInfo* type);
  Component* component(ComponentId id) const;  // nullptr when gone
  std::vector<Component*> components(Obj o) const;
  // Components awaiting onStart whose object is active in hierarchy, in creation order; they
  // are marked started. Components of inactive objects stay waiting.
  std::vector<ComponentId> takeUnstarted();
  // Whether takeUnstarted() would hand out any now (it changes nothing).
  bool hasStartable() const;
  bool started(ComponentId id) const;
  bool removed(ComponentId id) const;  // removed or its object is being destroyed

  // Message by name: the method goes to every component of the target that has it (whatever
  // its access). Traced as a call; a name no component has is traced as missing.
  bool sendMessage(Obj target, const std::string& method);
  bool sendMessage(Obj target, const std::string& method, int arg);
  // Call a by-name method of one component (delayed calls, direct contract calls).
  bool callMethod(Component& c, const std::string& method);

  // Transforms.
  Affine worldMatrix(ObjectId id) const;
  bool activeInHierarchy(ObjectId id) const;

  // The objects that hold components, or a part of one kind, in scene order, active or not,
  // and still listed for a while after losing it: the per-frame passes that only care about
  // those walk these lists instead of every object, testing each entry as the whole walk would.
  // Rebuilt on first use after the tree changes or an object gains what the list is of; valid
  // as sceneOrder() is.
  enum class Holding : uint8_t { Components, Shape, Animator, Particles, Audio };
  const std::vector<ObjectId>& holding(Holding what) const;

  size_t objectCount() const;
  // A shape epoch never handed out before, for a shape made or switched on.
  uint32_t nextShapeEpoch() { return ++shapeEpochs_; }
  uint64_t structureVersion() const { return structureVersion_; }  // bumps on create/destroy/reparent

 private:
  struct ComponentSlot { std::unique_ptr<Component> c; ObjectId owner; bool removed = false; bool started = false; };
  bool startable(ComponentId id) const;

  bool send(Obj target, const std::string& method, const int* arg);  // arg null: no value
  void destroyNow(ObjectId id);
  void releaseComponent(ComponentId id);
  void collect(ObjectId id, std::vector<ObjectId>& out) const;

  Trace& trace_;
  Timeline& timeline_;
  Engine* host_;
  std::vector<std::function<void(ObjectId)>> destroyListeners_;
  Lag* lag_ = nullptr;
  // Objects live in blocks of kBlock, the one at slot i at place i % kBlock of block i / kBlock:
  // created in order, they lie in memory in order, so a walk over many streams through them
  // instead of visiting one heap block per object. A block never moves, and a slot's place is
  // reused with the slot. The slot holds the object's address while it lives, else null.
  static constexpr uint32_t kBlock = 256;
  struct Block {
    alignas(GameObject) std::byte bytes[kBlock * sizeof(GameObject)];
  };
  // The first blocks come from the heap one at a time, as any real scene's do; past those, a
  // huge scene's blocks are carved from chunks of a huge page each.
  static constexpr size_t kHeapBlocks = 32;
  static constexpr size_t kBlocksPerChunk = kLargePage / sizeof(Block);
  static_assert(kBlocksPerChunk >= 1);
  GameObject* place(uint32_t index);
  SlotPool<GameObject*> objects_;
  std::vector<Block*> blocks_;   // never moved; the first kHeapBlocks owned one by one
  std::vector<Block*> chunks_;   // each kBlocksPerChunk blocks, from largeAllocate
  SlotPool<ComponentSlot> components_;
  std::vector<ObjectId> rootOrder_;
  std::vector<ComponentId> unstarted_;
  std::vector<ObjectId> pendingDestroy_;
  std::vector<ComponentId> pendingRemove_;
  uint64_t serial_ = 0;
  uint64_t structureVersion_ = 0;
  uint32_t shapeEpochs_ = 0;  // source of shape epochs, so a re-added shape never repeats one
  uint64_t destroyMarks_ = 0;  // bumps when objects are marked for destruction

  uint64_t componentsVersion_ = 0;  // bumps when an object gains or loses a component

  // Caches of derived lookups, keyed by the versions they were computed at.
  struct HoldingList {
    std::vector<ObjectId> ids;
    uint64_t structure = ~uint64_t{0};
    uint64_t made = ~uint64_t{0};
  };
  mutable HoldingList holding_[5];
  mutable std::vector<ObjectId> order_;
  mutable uint64_t orderVersion_ = ~uint64_t{0};
  mutable ObjectId camera_;
  mutable uint64_t cameraVersion_ = ~uint64_t{0};
  mutable uint64_t cameraMarks_ = ~uint64_t{0};
};

// Call a hook on every component of an object, skipping any that goes meanwhile.
template <class Fn>
void tellComponents(World& world, ObjectId id, Fn fn) {
  std::vector<ComponentId> ids;
  for (Component* c : world.components(world.handle(id))) ids.push_back(c->id());
  for (ComponentId cid : ids)
    if (Component* c = world.component(cid)) fn(*c);
}

template <class T>
T* Obj::get() const {
  if (!world_) return nullptr;
  for (Component* c : world_->components(*this))
    if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

template <class T>
void Obj::removeComponent() const {
  if (T* c = get<T>()) removeComponent(c);
}

}  // namespace rt
