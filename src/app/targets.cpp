/*
 * Turns a name in text into an object of the current scene, and that object into the screen point
 * to press. locatePoint handles its two special forms itself and passes the rest to resolveName,
 * whose object goes on to pressPoint. resolveName tries a field reference first, then a path, then
 * a plain object name. The accessors at the end read wired fields of a single component through
 * its type description. Nothing is cached here, so a lookup sees the scene as it stands at the
 * call.
 */
#include "app/targets.h"

#include <cstdlib>
#include <vector>

#include "platform/engine.h"
#include "platform/services/house_surfaces.h"
#include "platform/scene/reflection.h"
#include "platform/scene/parts/shape.h"
#include "platform/scene/world.h"

namespace app {

namespace {

// The first component of the type settles the answer, even when its field is empty or of the wrong
// kind; later ones are not tried. An index of -1 means the name had no brackets.
rt::Obj resolveField(rt::Engine& engine, const std::string& name, const std::string& type,
                     const std::string& field, int index, std::string& error) {
  for (rt::Obj o : engine.world().all())
    for (rt::Component* c : o.components()) {
      if (!c->type() || c->type()->name != type) continue;
      const rt::FieldInfo* fi = c->type()->field(field);
      if (!fi) {
        error = "'" + name + "': " + type + " has no field '" + field + "'";
        return {};
      }
      // Kind and index must agree: a single object takes no index and a list needs one. The check
      // also makes the cast from the untyped address valid.
      if (fi->kind == rt::FieldKind::Object && index < 0) {
        rt::Obj target = *static_cast<rt::Obj*>(fi->address(*c));
        if (!target) error = "'" + name + "': nothing is wired into that field";
        return target;
      }
      if (fi->kind == rt::FieldKind::ObjectList && index >= 0) {
        auto& list = *static_cast<std::vector<rt::Obj>*>(fi->address(*c));
        if (static_cast<size_t>(index) >= list.size()) {
          error = "'" + name + "': the list has " + std::to_string(list.size()) + " entries";
          return {};
        }
        // An empty entry sets the error and is still returned, so the caller gets an invalid
        // object together with the reason.
        if (!list[index]) error = "'" + name + "': nothing is wired into that entry";
        return list[index];
      }
      error = "'" + name + "': field '" + field + "' is " +
              (fi->kind == rt::FieldKind::ObjectList ? "a list (give an index)" : "not an object field");
      return {};
    }
  error = "'" + name + "': no " + type + " component in the scene";
  return {};
}

}  // namespace

// "Type.field" or "Type.field[3]"; false when the name has another form.
bool splitFieldRef(const std::string& name, std::string& type, std::string& field, int& index) {
  // A slash marks an object path, so "table/egg.1" is left to the path search.
  if (name.find('/') != std::string::npos) return false;
  auto dot = name.find('.');
  // Text is needed on both sides of the first dot: ".field" and "Type." are refused. The outputs
  // may already be changed when a later check returns false.
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return false;
  type = name.substr(0, dot);
  field = name.substr(dot + 1);
  index = -1;
  auto open = field.find('[');
  if (open == std::string::npos) return field.find(']') == std::string::npos;
  // Refuses "[3]", "list[3" and "list[]". For "list[3]" open is 4 and the size 7, so one digit is
  // taken from position 5.
  if (open == 0 || field.back() != ']' || open + 2 >= field.size()) return false;
  const std::string digits = field.substr(open + 1, field.size() - open - 2);
  // Six digits at most keep the value within 999999, so atoi cannot overflow.
  if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6) return false;
  index = std::atoi(digits.c_str());
  field = field.substr(0, open);
  return true;
}

rt::Obj resolveName(rt::Engine& engine, const std::string& name, std::string& error) {
  std::string type, field;
  int index = -1;
  // A dotted name whose left part is no registered type goes on to the searches below, so an
  // object name may itself hold a dot.
  if (splitFieldRef(name, type, field, index) && engine.registry().find(type))
    return resolveField(engine, name, type, field, index, error);

  rt::World& world = engine.world();
  if (name.find('/') != std::string::npos) {
    rt::Obj o = world.findPath(name);
    if (!o) error = "no object at path '" + name + "'";
    return o;
  }
  rt::Obj found;
  int count = 0;
  // The first match is kept while the counting goes on, since the error for duplicates gives their
  // number.
  for (rt::Obj o : world.all())
    if (o.name() == name && count++ == 0) found = o;
  if (count == 0) error = "no object named '" + name + "'";
  if (count > 1) {
    error = std::to_string(count) + " objects are named '" + name + "'; give a path";
    return {};
  }
  return found;
}

std::optional<rt::Vec2> pressPoint(rt::Engine& engine, rt::Obj o) {
  if (!o) return std::nullopt;
  if (o.ui()) {
    rt::Vec2 centre, size;
    if (!engine.uiRect(o, centre, size)) return std::nullopt;
    return centre;
  }
  if (const rt::Shape* s = o.shape()) {
    auto outline = rt::shapeOutline(*s, o.worldMatrix());
    if (!outline.empty()) {
      // The mean of the outline's points: corners (0,0), (2,0), (2,2) and (0,2) sum to (4,4), and
      // a quarter of that is (1,1).
      rt::Vec2 sum;
      for (rt::Vec2 p : outline) sum = sum + p;
      return engine.worldToScreen(sum * (1.0f / static_cast<float>(outline.size())));
    }
  }
  return engine.worldToScreen(o.position().xy());
}

std::optional<rt::Vec2> locatePoint(rt::Engine& engine, const std::string& name) {
  if (name == "house surface") {
    rt::Vec2 p;
    if (!engine.houseSurfaces().dismissPoint(p)) return std::nullopt;
    return p;
  }
  // With start position 0, rfind matches only at the beginning, so this is a prefix test. The 6
  // below is the length of "world:".
  if (name.rfind("world:", 0) == 0) {
    const char* s = name.c_str() + 6;
    char* end = nullptr;
    const float x = std::strtof(s, &end);
    // An end equal to the start means no number was read. In "world:1.5,-2" the first number must
    // stop at the comma and the second at the end of the string.
    if (end == s || *end != ',') return std::nullopt;
    s = end + 1;
    const float y = std::strtof(s, &end);
    if (end == s || *end != '\0') return std::nullopt;
    return engine.worldToScreen({x, y});
  }
  std::string error;
  rt::Obj o = resolveName(engine, name, error);
  // The reason text is dropped here; the caller only learns that there is no point. An object that
  // is found but inactive gives none either.
  if (!o || !o.activeInHierarchy()) return std::nullopt;
  return pressPoint(engine, o);
}

namespace {
// The kind test is what makes the casts in the accessors below valid, so the kind passed and the
// type cast to must change together.
void* fieldAddress(rt::Component& c, const std::string& field, rt::FieldKind kind) {
  if (!c.type()) return nullptr;
  const rt::FieldInfo* fi = c.type()->field(field);
  if (!fi || fi->kind != kind) return nullptr;
  return fi->address(c);
}
}  // namespace

rt::Obj objectField(rt::Component& c, const std::string& field) {
  auto* p = static_cast<rt::Obj*>(fieldAddress(c, field, rt::FieldKind::Object));
  return p ? *p : rt::Obj{};
}
const std::vector<rt::Obj>* objectListField(rt::Component& c, const std::string& field) {
  return static_cast<const std::vector<rt::Obj>*>(fieldAddress(c, field, rt::FieldKind::ObjectList));
}
const std::string* stringField(rt::Component& c, const std::string& field) {
  return static_cast<const std::string*>(fieldAddress(c, field, rt::FieldKind::String));
}
const bool* boolField(rt::Component& c, const std::string& field) {
  return static_cast<const bool*>(fieldAddress(c, field, rt::FieldKind::Bool));
}

}  // namespace app
