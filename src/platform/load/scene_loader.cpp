/*
 * Turns the JSON text of a scene into live objects in a World, or into a list of errors with the
 * world untouched. Text passes a counting scan before it is parsed; the parsed tree is then
 * flattened into a depth-first node list, and Checker tests that list against the registry, the
 * asset catalogue and the part schema. Building starts once checking has added no error, and it
 * reuses the checker's nodes and name indexes to create objects, wire clicks and component fields,
 * run onCreate and start what plays on awake. The nodes point into the parsed document, so the
 * document has to outlive both phases. Because building relies on what checking established, a
 * rule loosened in Checker needs a matching guard in loadSceneJson.
 */
#include "platform/load/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "platform/load/assets.h"
#include "platform/base/bounded_file.h"
#include "platform/scene/reflection.h"
#include "platform/base/scene_rules.h"
#include "platform/load/part_schema.h"
#include "platform/scene/world.h"

namespace rt {

using nlohmann::json;
using rules::Rule;

// Empty parts drop out together with their punctuation: file "a.json", object "Hero" and field
// "tag" give "a.json: object 'Hero', field 'tag': " before the message, while an error with
// neither object nor field gives just "a.json: " and the message.
std::string LoadError::text() const {
  std::string s = file + ": ";
  if (!object.empty()) s += "object '" + object + "'";
  if (!field.empty()) s += (object.empty() ? "" : ", ") + std::string("field '") + field + "'";
  if (!object.empty() || !field.empty()) s += ": ";
  return s + message;
}

namespace {

using Node = SceneNode;

// State shared by the whole recursion of walk(). `fail` is held by reference, so the callback must
// outlive the walk; `tooMany` keeps the object limit from being told again as the recursion
// unwinds.
struct Walk {
  std::vector<SceneNode> nodes;
  const SceneFail& fail;
  bool tooMany = false;
};

// Appends in preorder, an object before its children, so a parent's index is smaller than its
// child's. Object A with child B, followed by a second root C, becomes 0: A (parent -1), 1: A/B
// (parent 0), 2: C (parent -1). Building depends on this order.
void walk(const json& list, int parent, const std::string& prefix, int depth, Walk& w) {
  const SceneFail& fail = w.fail;
  std::vector<SceneNode>& out = w.nodes;
  if (!list.is_array()) {
    fail(prefix, parent < 0 ? "objects" : "children", "must be a list of objects");
    return;
  }
  // Deeper than any scene needs, and shallow enough that no walk of the tree runs out of stack.
  if (depth >= rules::kMaxDepth) {
    fail(prefix, "children", "nested deeper than " + std::to_string(rules::kMaxDepth) + " levels");
    return;
  }
  for (const json& o : list) {
    // Tested before appending, so exactly kMaxObjects nodes are accepted. After the return, an
    // outer list that still has objects meets the same full vector and returns too, silently
    // because `tooMany` is already set.
    if (out.size() >= rules::kMaxObjects) {
      if (!w.tooMany) fail("", "objects", "more than " + std::to_string(rules::kMaxObjects) + " objects; a scene may hold at most that many");
      w.tooMany = true;
      return;
    }
    // contains() has to come before the lookup: operator[] on a const json requires the key to
    // exist. An object without a name is skipped along with its children, which would have no path
    // to hang from.
    if (!o.is_object() || !o.contains("name") || !o["name"].is_string()) {
      fail(prefix, "name", "every object needs a string \"name\"");
      continue;
    }
    const std::string path = prefix.empty() ? o["name"].get<std::string>() : prefix + "/" + o["name"].get<std::string>();
    // The node keeps the address of `o`, not a copy, so the JSON it came from must stay alive and
    // unmoved while nodes are in use.
    out.push_back({&o, path, parent});
    // An index rather than a reference to the new node, since the recursive call below can grow
    // the vector and move its elements.
    const int me = static_cast<int>(out.size()) - 1;
    if (o.contains("children")) walk(o["children"], me, path, depth + 1, w);
  }
}

// Call flatten() first: it fills the node list and the two indexes that the reference and method
// checks read. Then checkAll() appends what it finds to the caller's error list. nodes() and
// resolveQuiet() remain usable afterwards for building.
class Checker {
 public:
  Checker(const Registry& reg, const AssetCatalog& assets, const std::string& file, std::vector<LoadError>& errors)
      : reg_(reg), assets_(assets), file_(file), errors_(errors) {}

  void flatten(const json& objects) {
    nodes_ = sceneNodes(
        objects, [this](const std::string& obj, const std::string& field, const std::string& msg) { fail(obj, field, msg); },
        &tooMany_);
    // A list of indices is kept per name and per path, so a duplicate shows as a size above one
    // instead of overwriting the earlier object.
    for (size_t i = 0; i < nodes_.size(); ++i) {
      byName_[(*nodes_[i].data)["name"].get<std::string>()].push_back(static_cast<int>(i));
      byPath_[nodes_[i].path].push_back(static_cast<int>(i));
    }
  }

  // A reference is a path from a root or a name unique in the scene.
  int resolve(const std::string& ref, const std::string& obj, const std::string& field) {
    // Without a slash the lookup goes by name alone, roots included. With a root "Door" and
    // another object "House/Door", the reference "Door" is ambiguous, while "House/Door" resolves
    // by path.
    if (ref.find('/') == std::string::npos) {
      auto it = byName_.find(ref);
      if (it != byName_.end() && it->second.size() == 1) return it->second[0];
      if (it != byName_.end()) {
        fail(obj, field, "reference '" + ref + "' is ambiguous: " + std::to_string(it->second.size()) +
                             " objects bear that name; use a path such as \"Parent/" + ref + "\"");
        return -1;
      }
    } else {
      auto it = byPath_.find(ref);
      if (it != byPath_.end() && it->second.size() == 1) return it->second[0];
      if (it != byPath_.end()) {
        fail(obj, field, "reference '" + ref + "' is ambiguous: several objects have that path");
        return -1;
      }
    }
    // Both lookups fall through to here when nothing matches. A result of -1 means the error has
    // been reported already, so callers just stop.
    fail(obj, field, "reference '" + ref + "' names no object of this scene");
    return -1;
  }

  // The limits are compared after the loop because budget_ is a running sum over the objects;
  // effects that pass one by one can still exceed the scene's total.
  void checkAll() {
    for (const Node& n : nodes_) checkObject(n);
    using rules::show;
    if (budget_.particles > rules::kMaxSceneParticles)
      fail("", "particles", "all effects together would keep up to " + show(std::ceil(budget_.particles)) +
                                " particles alive; at most " + std::to_string(rules::kMaxSceneParticles));
    if (budget_.eventsPerSecond > rules::kMaxEventsPerSecond)
      fail("", "animator", "the clips would call up to " + show(std::ceil(budget_.eventsPerSecond)) +
                               " events a second together; at most " + show(rules::kMaxEventsPerSecond) +
                               " (fewer events or longer loops)");
  }
  // When set, the node list was cut short, and checking it would blame valid references to objects
  // that were not reached. loadSceneJson therefore skips checkAll().
  bool tooMany() const { return tooMany_; }

  const std::vector<Node>& nodes() const { return nodes_; }
  // Same lookup as resolve(), but silent: -1 stands for both an unknown and an ambiguous
  // reference. It serves building, and checks that should not report a bad reference a second
  // time.
  int resolveQuiet(const std::string& ref) const {
    auto& map = ref.find('/') == std::string::npos ? byName_ : byPath_;
    auto it = map.find(ref);
    return it != map.end() && it->second.size() == 1 ? it->second[0] : -1;
  }

  void fail(const std::string& obj, const std::string& field, const std::string& msg) {
    errors_.push_back({file_, obj, field, msg});
  }

 private:
  // An empty name passes by default and means no sprite; with `allowEmpty` false it goes on to the
  // catalogue lookup like other names.
  void sprite(const json& j, const std::string& obj, const std::string& field, bool allowEmpty = true) {
    if (!j.is_string()) return fail(obj, field, "must be a sprite name (string)");
    const std::string s = j.get<std::string>();
    if (s.empty() && allowEmpty) return;
    if (!assets_.image(s)) fail(obj, field, "unknown sprite '" + s + "' (no art/**/" + s + ".png)");
  }
  void clip(const json& j, const std::string& obj, const std::string& field) {
    if (!j.is_string()) return fail(obj, field, "must be a clip name (string)");
    const std::string s = j.get<std::string>();
    if (!s.empty() && !assets_.hasClip(s)) fail(obj, field, "unknown clip '" + s + "' (no sounds/" + s + ".ogg or .wav)");
  }
  // Looks at the keys of the JSON, because no GameObject exists during checking. Presence is
  // enough here; the part's contents are judged when its own object is checked. A button sits
  // inside "ui", hence the extra test that "ui" is an object before looking into it.
  bool hasPart(int node, Needs needs) const {
    const json& d = *nodes_[node].data;
    switch (needs) {
      case Needs::Nothing: return true;
      case Needs::Sprite: return d.contains("sprite");
      case Needs::Shape: return d.contains("shape");
      case Needs::Animator: return d.contains("animator");
      case Needs::Particles: return d.contains("particles");
      case Needs::Audio: return d.contains("audio");
      case Needs::Ui: return d.contains("ui");
      case Needs::Button: return d.contains("ui") && d["ui"].is_object() && d["ui"].contains("button");
    }
    return true;
  }
  static const char* needsName(Needs n) {
    switch (n) {
      case Needs::Nothing: return "nothing";
      case Needs::Sprite: return "a sprite";
      case Needs::Shape: return "a collision shape";
      case Needs::Animator: return "an animator";
      case Needs::Particles: return "a particle effect";
      case Needs::Audio: return "an audio source";
      case Needs::Ui: return "a UI element";
      case Needs::Button: return "a UI button";
    }
    return "";
  }

  // Whether some component of the object has the method (with an argument: either form).
  bool objectHasMethod(int node, const std::string& method, bool withArg) const {
    const json& d = *nodes_[node].data;
    if (!d.contains("components") || !d["components"].is_array()) return false;
    for (const json& c : d["components"]) {
      // Malformed or unknown components are passed over without a message, since checkComponent()
      // reports them on the object that holds them.
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
      const TypeInfo* t = reg_.find(c["type"].get<std::string>());
      const MethodInfo* m = t ? t->method(method) : nullptr;
      // A method without a parameter (call0) matches either way; one with a parameter (call1)
      // matches only if an argument will be supplied. A binding without "arg" to a method that has
      // just call1 is thus refused.
      if (m && (m->call0 || (withArg && m->call1))) return true;
    }
    return false;
  }

  // Errors on one object, for the part tables; asset names are looked up here.
  struct PartErrors final : schema::PartCheck {
    PartErrors(Checker& c, const std::string& obj) : c(c), obj(obj) {}
    void fail(const std::string& field, const std::string& why) override { c.fail(obj, field, why); }
    void sprite(const json& v, const std::string& field, bool allowEmpty) override { c.sprite(v, obj, field, allowEmpty); }
    void clip(const json& v, const std::string& field) override { c.clip(v, obj, field); }
    Checker& c;
    const std::string& obj;
  };

  // Errors on one wired field, for the field codecs; references are resolved here.
  struct FieldErrors final : ValueCheck {
    FieldErrors(Checker& c, const std::string& obj, const std::string& field) : c(c), obj(obj), field(field) {}
    void fail(const std::string& why) override { c.fail(obj, field, why); }
    void reference(const json& v, Needs needs) override { c.checkRef(needs, v, obj, field); }
    void sprite(const json& v) override { c.sprite(v, obj, field); }
    void clip(const json& v) override { c.clip(v, obj, field); }
    // All three members are references: the adapter must not outlive the checker or the path and
    // label strings it is given. It is made on the stack for a single codec check.
    Checker& c;
    const std::string& obj;
    const std::string& field;
  };

  // The schema covers the object's own keys and parts. Click bindings and components are checked
  // here instead, because they need the scene's other objects and the registry.
  void checkObject(const Node& n) {
    const json& o = *n.data;
    const std::string& obj = n.path;
    PartErrors parts(*this, obj);
    schema::checkObject(o, parts, budget_);
    if (o.contains("ui") && o["ui"].is_object() && o["ui"].contains("button") && o["ui"]["button"].is_object())
      checkClicks(o["ui"]["button"], obj);
    if (o.contains("components")) {
      if (!o["components"].is_array()) fail(obj, "components", "must be a list");
      else
        for (const json& c : o["components"]) checkComponent(c, obj);
    }
  }

  // A button's click bindings: each names an object of the scene and a method one of its
  // components has.
  void checkClicks(const json& b, const std::string& obj) {
    if (!b.contains("onClick") || !b["onClick"].is_array()) return;
    for (size_t i = 0; i < b["onClick"].size(); ++i) {
      const json& c = b["onClick"][i];
      const std::string f = "ui.button.onClick[" + std::to_string(i) + "]";
      // Presence is tested before type for each key, so the const lookups stay valid. The
      // `continue` after a failure also protects the code below, which reads these values without
      // asking again.
      if (!c.is_object() || !c.contains("target") || !c["target"].is_string() || !c.contains("method") ||
          !c["method"].is_string() || (c.contains("arg") && !c["arg"].is_number_integer())) {
        fail(obj, f, "needs a \"target\" object, a \"method\" name and optionally an integer \"arg\"");
        continue;
      }
      // An integer in JSON may be wider than the int it is built into: 3000000000 passes the type
      // test above but is refused here, before get<int>() could narrow it.
      if (c.contains("arg") && !rules::within(c["arg"], INT32_MIN, INT32_MAX)) {
        fail(obj, f + ".arg", "out of range: expected a 32-bit integer");
        continue;
      }
      for (auto& [k, v] : c.items())
        if (k != "target" && k != "method" && k != "arg") fail(obj, f + "." + k, "unknown field");
      const int t = resolve(c["target"].get<std::string>(), obj, f + ".target");
      if (t < 0) continue;
      const std::string m = c["method"].get<std::string>();
      if (!objectHasMethod(t, m, c.contains("arg")))
        fail(obj, f + ".method", "no component of '" + nodes_[t].path + "' has a method '" + m + "'");
    }
  }

  void checkComponent(const json& c, const std::string& obj) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      return fail(obj, "components", "each component needs a string \"type\"");
    const std::string type = c["type"].get<std::string>();
    const TypeInfo* t = reg_.find(type);
    if (!t) return fail(obj, type, "unknown component type '" + type + "'");
    for (auto& [k, v] : c.items())
      if (k != "type" && k != "fields") fail(obj, type + "." + k, "unknown field");
    // A component may omit "fields"; it then keeps the values its make() gave it.
    if (!c.contains("fields")) return;
    if (!c["fields"].is_object()) return fail(obj, type + ".fields", "must be an object");
    const json& fields = c["fields"];
    for (auto& [name, v] : fields.items()) {
      const std::string fl = type + "." + name;
      const FieldInfo* f = t->field(name);
      if (!f) {
        fail(obj, fl, "unknown field of " + type);
        continue;
      }
      FieldErrors errors(*this, obj, fl);
      // The codec for the field's kind decides whether the value fits. Through `errors` it calls
      // back into checkRef(), sprite() or clip() when the value names something.
      codecOf(f->kind).check(*f, v, errors);
      // Such a field holds a method name, and `methodOnField` names the sibling field that wires
      // the object to call. If "action" has methodOnField "door", then action "open" with door
      // "House/Door" requires a component on House/Door that has a method "open". An empty method
      // name is left alone.
      if (!f->methodOnField.empty() && v.is_string() && !v.get<std::string>().empty()) {
        const std::string m = v.get<std::string>();
        const json* target = fields.contains(f->methodOnField) ? &fields[f->methodOnField] : nullptr;
        if (!target || !target->is_string() || target->get<std::string>().empty()) {
          fail(obj, fl, "names method '" + m + "' but field '" + f->methodOnField + "' wires no object");
          continue;
        }
        // Looked up quietly: this check is about the method, so a target that does not resolve is
        // not reported from here as well.
        const int n = resolveQuiet(target->get<std::string>());
        if (n >= 0 && !objectHasMethod(n, m, true))
          fail(obj, fl, "no component of '" + nodes_[n].path + "' has a method '" + m + "'");
      }
    }
  }

  void checkRef(Needs needs, const json& v, const std::string& obj, const std::string& fl) {
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) return;  // left unwired
    if (!v.is_string()) return fail(obj, fl, "wrong value type: expected an object path");
    const int n = resolve(v.get<std::string>(), obj, fl);
    // Resolving comes first, because the part test indexes nodes_ with the result; -1 has already
    // been reported and must not get that far.
    if (n >= 0 && !hasPart(n, needs))
      fail(obj, fl, "'" + nodes_[n].path + "' must carry " + needsName(needs));
  }

  // The registry, catalogue and error list are borrowed from the caller and must outlive the
  // checker.
  const Registry& reg_;
  const AssetCatalog& assets_;
  std::string file_;
  std::vector<LoadError>& errors_;
  std::vector<Node> nodes_;
  bool tooMany_ = false;
  schema::Budget budget_;  // what the scene's parts hold and do together
  // Indices into nodes_, valid because flatten() is the one place that fills it.
  std::map<std::string, std::vector<int>> byName_, byPath_;
};

// Counts values and nesting without building anything.
class BoundsScan : public nlohmann::json_sax<json> {
 public:
  std::string why;

  // In this SAX interface a false return ends the parse at once, so the scan stops at the first
  // value over the limit.
  bool null() override { return count(); }
  bool boolean(bool) override { return count(); }
  bool number_integer(number_integer_t) override { return count(); }
  bool number_unsigned(number_unsigned_t) override { return count(); }
  bool number_float(number_float_t, const string_t&) override { return count(); }
  bool string(string_t&) override { return count(); }
  bool binary(binary_t&) override { return count(); }
  bool start_object(std::size_t) override { return open(); }
  // Keys are not counted; the value that follows each one is.
  bool key(string_t&) override { return true; }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& e) override {
    // The library's message ends with the bytes it last read: not ours to echo.
    std::string what = e.what();
    // Cutting the tail drops the quoted bytes and what follows them; the next step drops the
    // library's bracketed error id up to "] ", leaving the readable middle of the message.
    if (const size_t cut = what.find("; last read"); cut != std::string::npos) what.resize(cut);
    if (const size_t cut = what.find("] "); cut != std::string::npos) what.erase(0, cut + 2);
    why = "bad JSON at byte " + std::to_string(at) + ": " + what;
    return false;
  }

 private:
  // Lists and objects count as values too, through open(): [1,[2]] is four values, two lists and
  // two numbers, at a depth of two. Exactly kMaxJsonValues is still accepted.
  bool count() {
    if (++values_ <= rules::kMaxJsonValues) return true;
    why = "holds more than " + std::to_string(rules::kMaxJsonValues) + " values; a scene needs far fewer";
    return false;
  }
  bool open() {
    if (++depth_ > rules::kMaxJsonDepth) {
      why = "nested deeper than " + std::to_string(rules::kMaxJsonDepth) + " levels of lists and objects";
      return false;
    }
    return count();
  }
  bool close() {
    --depth_;
    return true;
  }
  size_t values_ = 0;
  int depth_ = 0;
};

}  // namespace

// The move is explicit because a member of a local is not moved on return by itself; without it
// the whole node list would be copied.
std::vector<SceneNode> sceneNodes(const json& objects, const SceneFail& fail, bool* tooMany) {
  Walk w{{}, fail};
  walk(objects, -1, "", 0, w);
  if (tooMany) *tooMany = w.tooMany;
  return std::move(w.nodes);
}

bool parseSceneText(const std::string& text, json& doc, std::string& why) {
  BoundsScan scan;
  // The scan must succeed before json::parse builds the tree. Its depth limit also bounds later
  // recursion over the document, such as collectImages().
  if (!json::sax_parse(text, &scan)) {
    why = scan.why.empty() ? "bad JSON" : scan.why;
    return false;
  }
  // Exceptions are turned off with the last argument, so a failure shows as a discarded value and
  // is tested below.
  doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    why = "bad JSON";
    return false;
  }
  return true;
}


bool loadSceneJson(World& world, const Registry& registry, const AssetCatalog& assets, const json& doc,
                   const std::string& fileLabel, std::vector<LoadError>& errors) {
  // The caller's list may already hold errors, so success means it has not grown, not that it is
  // empty.
  const size_t before = errors.size();
  if (!doc.is_object() || !doc.contains("objects")) {
    errors.push_back({fileLabel, "", "objects", "a scene file is an object with an \"objects\" list"});
    return false;
  }
  // An unknown key does not end the load here; checking goes on so that one attempt reports as
  // much as it can. The count comparison further down then refuses the scene.
  for (auto& [k, v] : doc.items())
    if (k != "objects") errors.push_back({fileLabel, "", k, "unknown field"});
  Checker check(registry, assets, fileLabel, errors);
  check.flatten(doc["objects"]);
  if (!check.tooMany()) check.checkAll();
  if (errors.size() != before) return false;

  // Everything is known good: create the objects, then wire what refers to them.
  const std::vector<Node>& nodes = check.nodes();
  // Runs parallel to the node list: made[i] is the object built from nodes[i]. As parents precede
  // children, made[parent] is already filled when a child is created.
  std::vector<Obj> made(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    const json& o = *nodes[i].data;
    made[i] = world.create(o["name"].get<std::string>(), nodes[i].parent >= 0 ? made[nodes[i].parent] : Obj{});
    // Only after the whole file passed the checks, so nothing here can fail.
    schema::buildObject(*world.get(made[i].id()), o);
  }
  // Turns a checked reference into its object. An unwired one, such as an empty string, finds no
  // node and yields an empty Obj.
  auto ref = [&](const std::string& r) {
    const int n = check.resolveQuiet(r);
    return n >= 0 ? made[n] : Obj{};
  };
  std::vector<ComponentId> created;
  // A second pass, because a binding or field may refer to an object later in the file, which
  // exists only once the first loop has finished.
  for (size_t i = 0; i < nodes.size(); ++i) {
    const json& o = *nodes[i].data;
    GameObject& g = *world.get(made[i].id());
    if (g.ui && g.ui->button && o["ui"]["button"].contains("onClick"))
      for (const json& c : o["ui"]["button"]["onClick"]) {
        ClickBinding b;
        b.target = ref(c["target"].get<std::string>()).id();
        b.method = c["method"].get<std::string>();
        if (c.contains("arg")) b.arg = c["arg"].get<int>();
        g.ui->button->onClick.push_back(std::move(b));
      }
    // value() returns a copy, or the empty list when there are no components. The loop keeps that
    // copy alive, so `c` and `v` are good inside it but must not be stored beyond it.
    for (const json& c : o.value("components", json::array())) {
      const TypeInfo* t = registry.find(c["type"].get<std::string>());
      Component* comp = world.addComponent(made[i], t->make(), t);
      if (c.contains("fields"))
        for (auto& [name, v] : c["fields"].items()) {
          // Dereferenced without a test, as are `t` and the lookups before it: checkComponent()
          // has refused unknown types and fields.
          const FieldInfo& f = *t->field(name);
          codecOf(f.kind).set(f.address(*comp), v, ref);
        }
      // Ids are kept instead of pointers because an onCreate may remove components that are still
      // waiting their turn; the loop below looks each one up again and skips the missing.
      created.push_back(comp->id());
    }
  }

  for (ComponentId id : created)
    if (Component* c = world.component(id)) c->onCreate();
  // What plays on awake starts now, once every onCreate has run: an object that removed itself
  // there (a second music keeper) is never heard, so it never starts.
  for (Obj& o : made) {
    // Fetched anew by id, since onCreate code has run in between and the object may be gone.
    GameObject* g = world.get(o.id());
    if (!g || g->destroyPending) continue;
    if (g->audio && g->audio->playOnAwake) o.audioPlay();
    if (g->particles && g->particles->cfg.playOnAwake) playParticles(world, o.id());
  }
  return true;
}

namespace {

// A parsed scene is bounded in depth (parseSceneText), so the recursion is too.
void collectImages(const json& v, const AssetCatalog& assets, std::vector<int>& out) {
  if (v.is_string()) {
    if (const ImageInfo* img = assets.image(v.get_ref<const std::string&>())) out.push_back(img->index);
  } else if (v.is_structured()) {
    // Iterating over a JSON object visits its values, not its keys, so a key that happens to match
    // an image name adds nothing.
    for (const json& child : v) collectImages(child, assets, out);
  }
}

}  // namespace

std::vector<int> sceneImages(const json& doc, const AssetCatalog& assets) {
  std::vector<int> out;
  collectImages(doc, assets, out);
  // unique() removes only neighbouring repeats, so the sort has to come first: 7, 3, 7 becomes 3,
  // 7, 7 and then 3, 7.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool loadScene(World& world, const Registry& registry, const AssetCatalog& assets, const std::string& file,
               std::vector<LoadError>& errors, std::vector<int>* images) {
  std::string text, why;
  // Reading is capped at kMaxSceneBytes, ahead of the value and depth limits that parsing applies.
  // On failure `why` completes a sentence that starts with "it".
  switch (readBoundedFile(file, rules::kMaxSceneBytes, text, why)) {
    case FileRead::Ok: break;
    case FileRead::Missing:
      errors.push_back({file, "", "", "cannot open the scene file: there is no such file"});
      return false;
    case FileRead::Failed:
      errors.push_back({file, "", "", "cannot open the scene file: it " + why});
      return false;
  }
  json doc;
  if (!parseSceneText(text, doc, why)) {
    errors.push_back({file, "", "", why});
    return false;
  }
  if (!loadSceneJson(world, registry, assets, doc, file, errors)) return false;
  // Filled in only after a successful load; on failure the caller's vector is left as it was.
  if (images) *images = sceneImages(doc, assets);
  return true;
}

}  // namespace rt
