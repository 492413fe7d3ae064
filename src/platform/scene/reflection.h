// By-name reflection: each component type declares, in one place beside its class, its type
// name, its wired fields and its methods callable by name. Scene data and calls by name go
// through this table, so a misspelt name is found when the scene loads.
//
// Usage, inside the class:    static void describe(rt::TypeBuilder<MyComp>& b);
// and in the .cpp:            void MyComp::describe(rt::TypeBuilder<MyComp>& b) {
//                               b.field("oil", &MyComp::oil).method("AddOil", &MyComp::AddOil); }
// Being a static member, describe() may name private fields and methods.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/component.h"
#include "platform/base/math.h"
#include "platform/scene/object.h"

namespace rt {

// Field value types that scene data can wire.
struct SpriteRef { std::string name; };  // a sprite of the asset catalogue
struct ClipRef { std::string name; };    // an audio clip of the asset catalogue

enum class FieldKind { Object, ObjectList, Sprite, Clip, Float, Int, Bool, String, Vec3, FloatList, Vec3List };

// What a wired object must carry, checked at load.
enum class Needs { Nothing, Sprite, Shape, Animator, Particles, Audio, Ui, Button };

struct FieldInfo {
  std::string name;
  FieldKind kind;
  Needs needs = Needs::Nothing;
  std::function<void*(Component&)> address;  // points at the member, of the kind's C++ type
  // For a String field that names a method: the Object field whose object must have it.
  std::string methodOnField;
};

struct MethodInfo {
  std::string name;
  std::function<void(Component&)> call0;       // may be empty
  std::function<void(Component&, int)> call1;  // may be empty
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  const FieldInfo* field(const std::string& n) const;
  const MethodInfo* method(const std::string& n) const;
};

// What checking a wired value needs beyond its own shape: the scene's objects and the asset
// catalogue, which the loader knows. Errors go to the field being checked.
class ValueCheck {
 public:
  virtual void fail(const std::string& why) = 0;
  // An object path (an empty one or null leaves the field unwired) whose object carries `needs`.
  virtual void reference(const nlohmann::json& v, Needs needs) = 0;
  virtual void sprite(const nlohmann::json& v) = 0;  // a sprite name ("" for none)
  virtual void clip(const nlohmann::json& v) = 0;    // a clip name ("" for none)

 protected:
  ~ValueCheck() = default;
};

// The made object a checked reference names.
using RefLookup = std::function<Obj(const std::string&)>;

// Everything the runtime does with a field of one kind: check a scene value for it, set it
// from a checked one, copy it from another component, and visit the references it holds.
struct FieldCodec {
  void (*check)(const FieldInfo& f, const nlohmann::json& v, ValueCheck& out);
  void (*set)(void* member, const nlohmann::json& v, const RefLookup& ref);
  void (*copy)(void* to, const void* from);
  void (*refs)(void* member, const std::function<void(Obj&)>& visit);  // none for most kinds
};
const FieldCodec& codecOf(FieldKind kind);

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  TypeBuilder& field(const char* n, Obj T::*m, Needs needs = Needs::Nothing) {
    return add(n, FieldKind::Object, m, needs);
  }
  TypeBuilder& field(const char* n, std::vector<Obj> T::*m, Needs needs = Needs::Nothing) {
    return add(n, FieldKind::ObjectList, m, needs);
  }
  TypeBuilder& field(const char* n, SpriteRef T::*m) { return add(n, FieldKind::Sprite, m); }
  TypeBuilder& field(const char* n, ClipRef T::*m) { return add(n, FieldKind::Clip, m); }
  TypeBuilder& field(const char* n, float T::*m) { return add(n, FieldKind::Float, m); }
  TypeBuilder& field(const char* n, int32_t T::*m) { return add(n, FieldKind::Int, m); }
  TypeBuilder& field(const char* n, bool T::*m) { return add(n, FieldKind::Bool, m); }
  TypeBuilder& field(const char* n, std::string T::*m) { return add(n, FieldKind::String, m); }
  TypeBuilder& field(const char* n, Vec3 T::*m) { return add(n, FieldKind::Vec3, m); }
  TypeBuilder& field(const char* n, std::vector<float> T::*m) { return add(n, FieldKind::FloatList, m); }
  TypeBuilder& field(const char* n, std::vector<Vec3> T::*m) { return add(n, FieldKind::Vec3List, m); }

  // A string field holding the name of a method that must exist on the object wired in
  // `targetField` (checked at load; an empty name is allowed and does nothing).
  TypeBuilder& methodName(const char* n, std::string T::*m, const char* targetField) {
    add(n, FieldKind::String, m);
    info_.fields.back().methodOnField = targetField;
    return *this;
  }

  TypeBuilder& method(const char* n, void (T::*fn)()) {
    MethodInfo& mi = slot(n);
    mi.call0 = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }
  TypeBuilder& method(const char* n, void (T::*fn)(int)) {
    MethodInfo& mi = slot(n);
    mi.call1 = [fn](Component& c, int v) { (static_cast<T&>(c).*fn)(v); };
    return *this;
  }

 private:
  template <class M>
  TypeBuilder& add(const char* n, FieldKind k, M T::*m, Needs needs = Needs::Nothing) {
    FieldInfo f;
    f.name = n;
    f.kind = k;
    f.needs = needs;
    f.address = [m](Component& c) -> void* { return &(static_cast<T&>(c).*m); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  MethodInfo& slot(const char* n) {
    for (auto& m : info_.methods)
      if (m.name == n) return m;
    info_.methods.push_back(MethodInfo{n, {}, {}});
    return info_.methods.back();
  }
  TypeInfo& info_;
};

class Registry {
 public:
  template <class T>
  void add(const char* name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->make = [] { return std::make_unique<T>(); };
    TypeBuilder<T> b(*info);
    T::describe(b);
    types_[name] = std::move(info);
  }
  const TypeInfo* find(const std::string& name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>> types_;
};

}  // namespace rt
