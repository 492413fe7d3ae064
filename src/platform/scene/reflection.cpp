/*
 * Converts scene data in JSON to typed component fields through one codec per field kind. A
 * codec's check reports problems to ValueCheck, set writes a checked value into the member, copy
 * assigns from another component's member, and refs lets a visitor rewrite the object handles held
 * there. Members arrive as untyped pointers from FieldInfo::address, so a field's kind must match
 * the C++ type behind it. set converts without testing, so check has to pass first. The remaining
 * lookups find fields, methods and types by exact name.
 */
#include "platform/scene/reflection.h"

#include <algorithm>

#include "platform/base/scene_rules.h"

namespace rt {

using nlohmann::json;

namespace {

// Both size bounds are inclusive. This looks at type and length alone; ranges are tested
// separately so that the two failures get different messages.
bool isVec(const json& j, size_t lo, size_t hi) {
  if (!j.is_array() || j.size() < lo || j.size() > hi) return false;
  for (const json& e : j)
    if (!e.is_number()) return false;
  return true;
}
// Indexes without testing, so the value must already have passed isVec(j, 2, 3). A missing z
// becomes 0: [3, 4] gives (3, 4, 0).
Vec3 vec3(const json& j) { return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f}; }
// Null or an empty path yields an empty handle without asking the lookup, which is how a field is
// left unwired.
Obj refOf(const json& v, const RefLookup& ref) {
  return v.is_string() && !v.get<std::string>().empty() ? ref(v.get<std::string>()) : Obj{};
}

// Whether a number fits a wired float or int field.
void checkNumber(const json& v, ValueCheck& out) {
  // The rule is built and applied at once; it returns the reason for refusal, and an empty string
  // means the value passed.
  if (std::string why = rules::number(-rules::kMaxFieldNumber, rules::kMaxFieldNumber)(v); !why.empty()) out.fail(why);
}
void checkInteger(const json& v, ValueCheck& out) {
  const auto limit = static_cast<long long>(rules::kMaxFieldNumber);
  if (std::string why = rules::integer(-limit, limit)(v); !why.empty()) out.fail(why);
}
void checkVec3(const json& v, ValueCheck& out) {
  // The shape is tested before the range, because the range rule alone would not tell a wrong type
  // from a number that is too large.
  if (!isVec(v, 2, 3)) out.fail("wrong value type: expected [x, y] or [x, y, z]");
  else if (!rules::vec(2, 3, -rules::kMaxCoord, rules::kMaxCoord)(v).empty())
    out.fail("out of range: every number must be from " + rules::show(-rules::kMaxCoord) + " to " +
             rules::show(rules::kMaxCoord));
}
void checkFloatList(const json& v, ValueCheck& out) {
  // The array test comes first, and the range test below runs once every element is known to be a
  // number. An empty list passes both.
  if (!v.is_array() || !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); }))
    out.fail("wrong value type: expected a list of numbers");
  else if (v.size() > rules::kMaxListItems || !std::all_of(v.begin(), v.end(), [](const json& e) {
             return rules::within(e, -rules::kMaxFieldNumber, rules::kMaxFieldNumber);
           }))
    out.fail("out of range: at most " + std::to_string(rules::kMaxListItems) + " numbers, each from " +
             rules::show(-rules::kMaxFieldNumber) + " to " + rules::show(rules::kMaxFieldNumber));
}
void checkVec3List(const json& v, ValueCheck& out) {
  // An entry may have two or three numbers, independently of its neighbours, so [[1, 2], [3, 4,
  // 5]] is accepted.
  if (!v.is_array() || !std::all_of(v.begin(), v.end(), [](const json& e) { return isVec(e, 2, 3); }))
    out.fail("wrong value type: expected a list of [x, y] or [x, y, z]");
  else if (v.size() > rules::kMaxListItems || !std::all_of(v.begin(), v.end(), [](const json& e) {
             return rules::vec(2, 3, -rules::kMaxCoord, rules::kMaxCoord)(e).empty();
           }))
    out.fail("out of range: at most " + std::to_string(rules::kMaxListItems) + " positions, each number from " +
             rules::show(-rules::kMaxCoord) + " to " + rules::show(rules::kMaxCoord));
}

// The casts are unchecked: V must be exactly the member type on both sides.
template <class V>
void copyAs(void* to, const void* from) {
  *static_cast<V*>(to) = *static_cast<const V*>(from);
}
// Serves the kinds whose JSON form converts directly. get throws on a JSON type it can't convert,
// so a checked value is required.
template <class V>
void setAs(void* member, const json& v, const RefLookup&) {
  *static_cast<V*>(member) = v.get<V>();
}
// For kinds that hold no object handles, so callers can invoke refs on a field without asking its
// kind.
void noRefs(void*, const std::function<void(Obj&)>&) {}

// The visitor receives the member itself rather than a copy, so assigning to it rewires the field;
// World::instantiate relies on this to redirect references.
const FieldCodec kObject{
    [](const FieldInfo& f, const json& v, ValueCheck& out) { out.reference(v, f.needs); },
    [](void* m, const json& v, const RefLookup& ref) { *static_cast<Obj*>(m) = refOf(v, ref); },
    copyAs<Obj>,
    [](void* m, const std::function<void(Obj&)>& visit) { visit(*static_cast<Obj*>(m)); }};
const FieldCodec kObjectList{
    [](const FieldInfo& f, const json& v, ValueCheck& out) {
      if (!v.is_array()) return out.fail("wrong value type: expected a list of object paths");
      // Each entry is checked on its own, so one list can report several bad references.
      for (const json& e : v) out.reference(e, f.needs);
    },
    [](void* m, const json& v, const RefLookup& ref) {
      auto& list = *static_cast<std::vector<Obj>*>(m);
      // Setting replaces the old contents. Empty entries are kept as empty handles, so positions
      // match the scene data: ["a", "", "b"] gives three elements.
      list.clear();
      for (const json& e : v) list.push_back(refOf(e, ref));
    },
    copyAs<std::vector<Obj>>,
    [](void* m, const std::function<void(Obj&)>& visit) {
      for (Obj& o : *static_cast<std::vector<Obj>*>(m)) visit(o);
    }};
const FieldCodec kSprite{[](const FieldInfo&, const json& v, ValueCheck& out) { out.sprite(v); },
                         [](void* m, const json& v, const RefLookup&) { static_cast<SpriteRef*>(m)->name = v.get<std::string>(); },
                         copyAs<SpriteRef>, noRefs};
const FieldCodec kClip{[](const FieldInfo&, const json& v, ValueCheck& out) { out.clip(v); },
                       [](void* m, const json& v, const RefLookup&) { static_cast<ClipRef*>(m)->name = v.get<std::string>(); },
                       copyAs<ClipRef>, noRefs};
const FieldCodec kFloat{[](const FieldInfo&, const json& v, ValueCheck& out) { checkNumber(v, out); }, setAs<float>,
                        copyAs<float>, noRefs};
const FieldCodec kInt{[](const FieldInfo&, const json& v, ValueCheck& out) { checkInteger(v, out); }, setAs<int32_t>,
                      copyAs<int32_t>, noRefs};
const FieldCodec kBool{[](const FieldInfo&, const json& v, ValueCheck& out) {
                         if (!v.is_boolean()) out.fail("wrong value type: expected true or false");
                       },
                       setAs<bool>, copyAs<bool>, noRefs};
const FieldCodec kString{[](const FieldInfo&, const json& v, ValueCheck& out) {
                           if (!v.is_string()) out.fail("wrong value type: expected a string");
                         },
                         setAs<std::string>, copyAs<std::string>, noRefs};
const FieldCodec kVec3{[](const FieldInfo&, const json& v, ValueCheck& out) { checkVec3(v, out); },
                       [](void* m, const json& v, const RefLookup&) { *static_cast<Vec3*>(m) = vec3(v); }, copyAs<Vec3>,
                       noRefs};
const FieldCodec kFloatList{[](const FieldInfo&, const json& v, ValueCheck& out) { checkFloatList(v, out); },
                            setAs<std::vector<float>>, copyAs<std::vector<float>>, noRefs};
const FieldCodec kVec3List{[](const FieldInfo&, const json& v, ValueCheck& out) { checkVec3List(v, out); },
                           [](void* m, const json& v, const RefLookup&) {
                             auto& list = *static_cast<std::vector<Vec3>*>(m);
                             // Cleared first so that setting the field again replaces the
                             // positions instead of appending to them.
                             list.clear();
                             for (const json& e : v) list.push_back(vec3(e));
                           },
                           copyAs<std::vector<Vec3>>, noRefs};

}  // namespace

// The returned codecs are constants that live as long as the program, so callers may keep the
// reference. A new FieldKind needs a case here.
const FieldCodec& codecOf(FieldKind kind) {
  switch (kind) {
    case FieldKind::Object: return kObject;
    case FieldKind::ObjectList: return kObjectList;
    case FieldKind::Sprite: return kSprite;
    case FieldKind::Clip: return kClip;
    case FieldKind::Float: return kFloat;
    case FieldKind::Int: return kInt;
    case FieldKind::Bool: return kBool;
    case FieldKind::String: return kString;
    case FieldKind::Vec3: return kVec3;
    case FieldKind::FloatList: return kFloatList;
    case FieldKind::Vec3List: return kVec3List;
  }
  // Reached when kind holds a value outside the enumerators; the switch has no default, which lets
  // compilers warn about an enumerator left out.
  return kString;
}

// A linear search in declaration order, so the first of two equal names wins. The result points
// into the vector and is invalidated if fields are added later.
const FieldInfo* TypeInfo::field(const std::string& n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// One entry can carry both call forms, because TypeBuilder merges overloads of the same name;
// callers must test which of call0 and call1 is set.
const MethodInfo* TypeInfo::method(const std::string& n) const {
  for (const MethodInfo& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

// The registry keeps ownership. Adding a type again under the same name destroys the old TypeInfo,
// and pointers returned earlier then dangle.
const TypeInfo* Registry::find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  // The map is ordered by key, so the names come out sorted rather than in order of registration.
  for (const auto& [name, info] : types_) out.push_back(name);
  return out;
}

}  // namespace rt
