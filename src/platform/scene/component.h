// Component: game logic attached to an object. The runtime calls the hooks below; everything
// else a component does goes through the world or the engine's services.
#pragma once
#include <string>

#include "platform/base/ids.h"
#include "platform/scene/object.h"

namespace rt {

class Engine;
class World;
class TweenService;
struct TypeInfo;

class Component {
 public:
  virtual ~Component() = default;

  // Lifecycle, in the order the runtime calls them.
  virtual void onCreate() {}   // all components of a scene, in scene order, at load
  virtual void onStart() {}    // once, before its first frame
  virtual void onUpdate() {}   // every frame, also at time scale 0

  // Pointer events on the object's own collision shape.
  virtual void onPointerDown() {}
  virtual void onPointerDrag() {}
  virtual void onPointerUp() {}
  virtual void onPointerEnter() {}
  virtual void onPointerExit() {}
  // Whether this component answers pointer events (routing skips objects with none).
  virtual bool wantsPointer() const { return false; }

  // First contact of this object's shape with another.
  virtual void onContact(Obj /*other*/) {}

  Obj object() const { return object_; }
  ComponentId id() const { return id_; }
  const TypeInfo* type() const { return type_; }
  // The one reference from the scene up to the engine, on purpose: game components reach the
  // services above the scene (tweens, settings, adverts) through it. Only declared here; the
  // scene's own code never calls it.
  Engine& engine() const { return *engine_; }
  World& world() const { return *object_.world(); }
  TweenService& tweens() const;  // defined with the engine

  // Delayed call of one of this component's by-name methods after `seconds` of game time.
  // Cancelled when the component goes. The name is checked at once.
  void invoke(const std::string& method, double seconds);

 private:
  friend class World;
  Obj object_;
  ComponentId id_;
  const TypeInfo* type_ = nullptr;
  Engine* engine_ = nullptr;
};

}  // namespace rt
