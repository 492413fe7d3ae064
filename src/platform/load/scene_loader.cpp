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
#include "platform/scene/world.h"

namespace rt {

using nlohmann::json;
using rules::Rule;

std::string LoadError::text() const {
  std::string s = file + ": ";
  if (!object.empty()) s += "object '" + object + "'";
  if (!field.empty()) s += (object.empty() ? "" : ", ") + std::string("field '") + field + "'";
  if (!object.empty() || !field.empty()) s += ": ";
  return s + message;
}

namespace {

// One object of the file, flattened in depth-first order.
struct Node {
  const json* data;
  std::string path;
  int parent = -1;
};

const std::set<std::string> kObjectKeys = {"name",      "tag",    "active",   "position",   "rotation",
                                           "scale",     "camera", "sprite",   "shape",      "animator",
                                           "particles", "audio",  "ui",       "components", "children"};

bool isVec(const json& j, size_t lo, size_t hi) {
  if (!j.is_array() || j.size() < lo || j.size() > hi) return false;
  for (const json& e : j)
    if (!e.is_number()) return false;
  return true;
}
Vec3 vec3(const json& j) {
  return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
}
Vec2 vec2(const json& j) { return {j[0].get<float>(), j[1].get<float>()}; }
Color color(const json& j) {
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
}

class Checker {
 public:
  Checker(const Registry& reg, const AssetCatalog& assets, const std::string& file, std::vector<LoadError>& errors)
      : reg_(reg), assets_(assets), file_(file), errors_(errors) {}

  bool flatten(const json& list, int parent, const std::string& prefix, int depth = 0) {
    if (!list.is_array()) {
      fail(prefix, parent < 0 ? "objects" : "children", "must be a list of objects");
      return false;
    }
    // Deeper than any scene needs, and shallow enough that no walk of the tree runs out of stack.
    if (depth >= rules::kMaxDepth) {
      fail(prefix, "children", "nested deeper than " + std::to_string(rules::kMaxDepth) + " levels");
      return false;
    }
    for (const json& o : list) {
      if (nodes_.size() >= rules::kMaxObjects) {
        if (!tooMany_) fail("", "objects", "more than " + std::to_string(rules::kMaxObjects) + " objects; a scene may hold at most that many");
        tooMany_ = true;
        return false;
      }
      if (!o.is_object() || !o.contains("name") || !o["name"].is_string()) {
        fail(prefix, "name", "every object needs a string \"name\"");
        continue;
      }
      const std::string path = prefix.empty() ? o["name"].get<std::string>() : prefix + "/" + o["name"].get<std::string>();
      nodes_.push_back({&o, path, parent});
      const int me = static_cast<int>(nodes_.size()) - 1;
      byName_[o["name"].get<std::string>()].push_back(me);
      byPath_[path].push_back(me);
      if (o.contains("children")) flatten(o["children"], me, path, depth + 1);
    }
    return true;
  }

  // A reference is a path from a root or a name unique in the scene.
  int resolve(const std::string& ref, const std::string& obj, const std::string& field) {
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
    fail(obj, field, "reference '" + ref + "' names no object of this scene");
    return -1;
  }

  void checkAll() {
    for (const Node& n : nodes_) checkObject(n);
    using rules::show;
    if (sceneParticles_ > rules::kMaxSceneParticles)
      fail("", "particles", "all effects together would keep up to " + show(std::ceil(sceneParticles_)) +
                                " particles alive; at most " + std::to_string(rules::kMaxSceneParticles));
    if (sceneEventRate_ > rules::kMaxEventsPerSecond)
      fail("", "animator", "the clips would call up to " + show(std::ceil(sceneEventRate_)) +
                               " events a second together; at most " + show(rules::kMaxEventsPerSecond) +
                               " (fewer events or longer loops)");
  }
  bool tooMany() const { return tooMany_; }

  const std::vector<Node>& nodes() const { return nodes_; }
  int resolveQuiet(const std::string& ref) const {
    auto& map = ref.find('/') == std::string::npos ? byName_ : byPath_;
    auto it = map.find(ref);
    return it != map.end() && it->second.size() == 1 ? it->second[0] : -1;
  }

  void fail(const std::string& obj, const std::string& field, const std::string& msg) {
    errors_.push_back({file_, obj, field, msg});
  }

 private:
  void sprite(const json& j, const std::string& obj, const std::string& field, bool allowEmpty = true) {
    if (!j.is_string()) return fail(obj, field, "must be a sprite name (string)");
    const std::string s = j.get<std::string>();
    if (s.empty() && allowEmpty) return;
    if (!assets_.image(s)) fail(obj, field, "unknown sprite '" + s + "' (no art/**/" + s + ".png)");
  }
  void clip(const json& j, const std::string& obj, const std::string& field) {
    if (!j.is_string()) return fail(obj, field, "must be a clip name (string)");
    const std::string s = j.get<std::string>();
    if (!s.empty() && !assets_.hasClip(s)) fail(obj, field, "unknown clip '" + s + "' (no sounds/" + s + ".wav)");
  }
  // Each part: the keys it knows and what each must hold. True when every key passed.
  bool part(const json& p, const std::string& obj, const std::string& name, const std::map<std::string, Rule>& rules) {
    if (!p.is_object()) {
      fail(obj, name, "must be an object");
      return false;
    }
    bool ok = true;
    for (auto& [k, v] : p.items()) {
      auto it = rules.find(k);
      const std::string why = it == rules.end() ? "unknown field" : it->second(v);
      if (!why.empty()) {
        fail(obj, name + "." + k, why);
        ok = false;
      }
    }
    return ok;
  }
  void value(const json& o, const std::string& obj, const std::string& key, const Rule& rule) {
    if (!o.contains(key)) return;
    const std::string why = rule(o[key]);
    if (!why.empty()) fail(obj, key, why);
  }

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
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
      const TypeInfo* t = reg_.find(c["type"].get<std::string>());
      const MethodInfo* m = t ? t->method(method) : nullptr;
      if (m && (m->call0 || (withArg && m->call1))) return true;
    }
    return false;
  }

  void checkObject(const Node& n) {
    const json& o = *n.data;
    const std::string& obj = n.path;
    for (auto& [k, v] : o.items())
      if (!kObjectKeys.count(k)) fail(obj, k, "unknown field");
    using namespace rules;
    const Rule pos = vec(2, 3, -kMaxCoord, kMaxCoord);
    const Rule order = integer(-kMaxOrder, kMaxOrder);
    value(o, obj, "tag", string());
    value(o, obj, "active", boolean());
    value(o, obj, "position", pos);
    value(o, obj, "rotation", number(-kMaxAngle, kMaxAngle));
    value(o, obj, "scale", [](const json& j) {
      return j.is_number() ? number(-kMaxScale, kMaxScale)(j) : vec(2, 3, -kMaxScale, kMaxScale)(j);
    });
    if (o.contains("camera")) part(o["camera"], obj, "camera", {{"size", number(kMinPeriod, kMaxSize)}, {"background", rules::color()}});
    if (o.contains("sprite")) {
      part(o["sprite"], obj, "sprite",
           {{"image", string()}, {"color", rules::color()}, {"layer", string()}, {"order", order},
            {"size", vec(2, 2, 0, kMaxSize)}, {"flipX", boolean()}});
      if (o["sprite"].is_object() && o["sprite"].contains("image")) sprite(o["sprite"]["image"], obj, "sprite.image");
    }
    if (o.contains("shape")) {
      const json& s = o["shape"];
      part(s, obj, "shape", {{"box", vec(2, 2, 0, kMaxSize)}, {"offset", vec(2, 2, -kMaxCoord, kMaxCoord)},
                             {"enabled", boolean()}, {"polygon", [](const json& j) -> std::string {
                               if (!j.is_array() || j.size() < 3 || j.size() > kMaxListItems)
                                 return "wrong value type: expected a list of 3 to " + std::to_string(kMaxListItems) +
                                        " points [x, y]";
                               for (const json& p : j)
                                 if (std::string why = vec(2, 2, -kMaxCoord, kMaxCoord)(p); !why.empty()) return why;
                               return "";
                             }}});
      if (s.is_object() && s.contains("box") == s.contains("polygon"))
        fail(obj, "shape", "needs exactly one of \"box\" and \"polygon\"");
    }
    if (o.contains("animator")) checkAnimator(o["animator"], obj);
    if (o.contains("particles")) checkParticles(o["particles"], obj);
    if (o.contains("audio")) {
      const json& a = o["audio"];
      part(a, obj, "audio",
           {{"clip", string()}, {"volume", number(0, 1)}, {"loop", boolean()}, {"playOnAwake", boolean()},
            {"channel", string()}});
      if (a.is_object() && a.contains("clip")) clip(a["clip"], obj, "audio.clip");
    }
    if (o.contains("ui")) checkUi(o["ui"], obj);
    if (o.contains("components")) {
      if (!o["components"].is_array()) fail(obj, "components", "must be a list");
      else
        for (const json& c : o["components"]) checkComponent(c, obj);
    }
  }

  void checkParticles(const json& p, const std::string& obj) {
    using namespace rules;
    const bool good = part(p, obj, "particles",
         {{"image", string()}, {"rate", number(0, kMaxParticles)}, {"burst", integer(0, kMaxParticles)},
          {"duration", zeroOr(kMinPeriod, kMaxSeconds)}, {"loop", boolean()}, {"lifetime", number(0, kMaxSeconds)},
          {"speed", vec(2, 2, -kMaxCoord, kMaxCoord)}, {"angle", number(-kMaxAngle, kMaxAngle)},
          {"spread", number(0, kMaxAngle)}, {"gravity", number(-kMaxCoord, kMaxCoord)},
          {"size", vec(2, 2, 0, kMaxSize)}, {"colorStart", rules::color()}, {"colorEnd", rules::color()},
          {"area", vec(2, 2, 0, kMaxCoord)}, {"layer", string()}, {"order", integer(-kMaxOrder, kMaxOrder)},
          {"playOnAwake", boolean()}});
    if (!p.is_object()) return;
    if (p.contains("image")) sprite(p["image"], obj, "particles.image", false);
    else sprite(json(ParticleConfig{}.image), obj, "particles.image", false);
    if (!good) return;
    // How many particles the effect keeps alive at worst: the steady stream, plus a burst at
    // every cycle of a looping play, each living `lifetime` seconds.
    const ParticleConfig d;
    const double rate = p.value("rate", static_cast<double>(d.rate));
    const double burst = p.value("burst", static_cast<double>(d.burst));
    const double duration = p.value("duration", static_cast<double>(d.duration));
    const double lifetime = p.value("lifetime", static_cast<double>(d.lifetime));
    const bool loop = p.value("loop", d.loop);
    const double bursts = loop && duration > 0 ? std::ceil(lifetime / duration) + 1 : 1;
    const double alive = rate * lifetime + burst * bursts;
    if (alive > kMaxParticles)
      fail(obj, "particles", "would keep up to " + show(std::ceil(alive)) + " particles alive; at most " +
                                 std::to_string(kMaxParticles) + " (lower rate, burst or lifetime)");
    else sceneParticles_ += alive;
  }

  void checkAnimator(const json& a, const std::string& obj) {
    using namespace rules;
    // Keyframes: [time, value...], `width` values each from -limit to limit.
    auto keys = [](size_t width, double limit) -> Rule {
      return [width, limit](const json& j) -> std::string {
        if (!j.is_array() || j.size() > kMaxListItems) return "wrong value type: expected a list of keys";
        for (const json& k : j) {
          if (!isVec(k, 2, width + 1)) return "wrong value type: each key is [time, value...]";
          if (!within(k[0], -kMaxSeconds, kMaxSeconds))
            return "out of range: key times must be from " + show(-kMaxSeconds) + " to " + show(kMaxSeconds);
          for (size_t i = 1; i < k.size(); ++i)
            if (!within(k[i], -limit, limit)) return "out of range: key values must be from " + show(-limit) + " to " + show(limit);
        }
        return "";
      };
    };
    auto list = [](const json& j) -> std::string {
      return j.is_array() && j.size() <= kMaxListItems ? "" : "wrong value type: expected a list of at most " +
                                                                   std::to_string(kMaxListItems) + " entries";
    };
    part(a, obj, "animator", {{"enabled", boolean()}, {"clip", integer(0, kMaxListItems)}, {"clips", list}});
    if (!a.is_object() || !a.contains("clips") || !a["clips"].is_array()) return;
    double busiest = 0;  // one clip plays at a time
    for (size_t i = 0; i < a["clips"].size() && i < kMaxListItems; ++i) {
      const json& c = a["clips"][i];
      const std::string f = "animator.clips[" + std::to_string(i) + "]";
      // A length or frame rate that cannot move time on would repeat a cycle at one instant.
      const bool good = part(c, obj, f,
           {{"name", string()}, {"length", zeroOr(kMinPeriod, kMaxSeconds)}, {"loop", boolean()},
            {"fps", number(0, kMaxFps)}, {"frames", list},
            {"position", keys(3, kMaxCoord)}, {"rotation", keys(1, kMaxAngle)}, {"scale", keys(1, kMaxScale)},
            {"color", keys(4, 1)},
            {"events", [](const json& j) -> std::string {
               if (!j.is_array() || j.size() > kMaxListItems) return "wrong value type: expected a list of [time, method]";
               for (const json& e : j) {
                 if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_string())
                   return "wrong value type: each event is [time, method]";
                 if (!within(e[0], 0, kMaxSeconds)) return "out of range: event times must be from 0 to " + show(kMaxSeconds);
               }
               return "";
             }}});
      if (c.is_object() && c.contains("frames") && c["frames"].is_array() && c["frames"].size() <= kMaxListItems)
        for (const json& fr : c["frames"]) sprite(fr, obj, f + ".frames", false);
      if (good && c.contains("events")) {
        // A loop calls its events once a cycle; a single play (or a loop too short to repeat)
        // is counted as once a second.
        const AnimClip d;
        const double length = c.value("length", static_cast<double>(d.length));
        const double events = static_cast<double>(c["events"].size());
        busiest = std::max(busiest, c.value("loop", d.loop) && length >= kMinPeriod ? events / length : events);
      }
    }
    sceneEventRate_ += busiest;
    if (a.contains("clip") && within(a["clip"], 0, kMaxListItems) && a["clip"].is_number_integer()) {
      const int n = a["clip"].get<int>();
      if (n >= static_cast<int>(a["clips"].size()) && !a["clips"].empty())
        fail(obj, "animator.clip", "no clip has index " + std::to_string(n));
    }
  }

  void checkUi(const json& u, const std::string& obj) {
    using namespace rules;
    part(u, obj, "ui",
         {{"size", vec(2, 2, 0, kMaxSize)}, {"image", string()}, {"color", rules::color()}, {"raycastTarget", boolean()},
          {"button", [](const json& j) -> std::string { return j.is_object() ? "" : "wrong value type: expected an object"; }}});
    if (!u.is_object()) return;
    if (u.contains("image")) sprite(u["image"], obj, "ui.image");
    if (!u.contains("button") || !u["button"].is_object()) return;
    const json& b = u["button"];
    part(b, obj, "ui.button",
         {{"interactable", boolean()},
          {"onClick", [](const json& j) -> std::string { return j.is_array() ? "" : "wrong value type: expected a list"; }}});
    if (!b.contains("onClick") || !b["onClick"].is_array()) return;
    for (size_t i = 0; i < b["onClick"].size(); ++i) {
      const json& c = b["onClick"][i];
      const std::string f = "ui.button.onClick[" + std::to_string(i) + "]";
      if (!c.is_object() || !c.contains("target") || !c["target"].is_string() || !c.contains("method") ||
          !c["method"].is_string() || (c.contains("arg") && !c["arg"].is_number_integer())) {
        fail(obj, f, "needs a \"target\" object, a \"method\" name and optionally an integer \"arg\"");
        continue;
      }
      if (c.contains("arg") && !within(c["arg"], INT32_MIN, INT32_MAX)) {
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
      checkValue(*f, v, obj, fl);
      if (!f->methodOnField.empty() && v.is_string() && !v.get<std::string>().empty()) {
        const std::string m = v.get<std::string>();
        const json* target = fields.contains(f->methodOnField) ? &fields[f->methodOnField] : nullptr;
        if (!target || !target->is_string() || target->get<std::string>().empty()) {
          fail(obj, fl, "names method '" + m + "' but field '" + f->methodOnField + "' wires no object");
          continue;
        }
        const int n = resolveQuiet(target->get<std::string>());
        if (n >= 0 && !objectHasMethod(n, m, true))
          fail(obj, fl, "no component of '" + nodes_[n].path + "' has a method '" + m + "'");
      }
    }
  }

  void checkRef(const FieldInfo& f, const json& v, const std::string& obj, const std::string& fl) {
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) return;  // left unwired
    if (!v.is_string()) return fail(obj, fl, "wrong value type: expected an object path");
    const int n = resolve(v.get<std::string>(), obj, fl);
    if (n >= 0 && !hasPart(n, f.needs))
      fail(obj, fl, "'" + nodes_[n].path + "' must carry " + needsName(f.needs));
  }

  void checkValue(const FieldInfo& f, const json& v, const std::string& obj, const std::string& fl) {
    switch (f.kind) {
      case FieldKind::Object: return checkRef(f, v, obj, fl);
      case FieldKind::ObjectList:
        if (!v.is_array()) return fail(obj, fl, "wrong value type: expected a list of object paths");
        for (const json& e : v) checkRef(f, e, obj, fl);
        return;
      case FieldKind::Sprite: return sprite(v, obj, fl);
      case FieldKind::Clip: return clip(v, obj, fl);
      case FieldKind::Float:
        if (std::string why = rules::number(-rules::kMaxFieldNumber, rules::kMaxFieldNumber)(v); !why.empty())
          fail(obj, fl, why);
        return;
      case FieldKind::Int: {
        const auto limit = static_cast<long long>(rules::kMaxFieldNumber);
        if (std::string why = rules::integer(-limit, limit)(v); !why.empty()) fail(obj, fl, why);
        return;
      }
      case FieldKind::Bool:
        if (!v.is_boolean()) fail(obj, fl, "wrong value type: expected true or false");
        return;
      case FieldKind::String:
        if (!v.is_string()) fail(obj, fl, "wrong value type: expected a string");
        return;
      case FieldKind::Vec3:
        if (!isVec(v, 2, 3)) fail(obj, fl, "wrong value type: expected [x, y] or [x, y, z]");
        else if (!rules::vec(2, 3, -rules::kMaxCoord, rules::kMaxCoord)(v).empty())
          fail(obj, fl, "out of range: every number must be from " + rules::show(-rules::kMaxCoord) + " to " +
                            rules::show(rules::kMaxCoord));
        return;
      case FieldKind::FloatList:
        if (!v.is_array() || !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); }))
          fail(obj, fl, "wrong value type: expected a list of numbers");
        else if (v.size() > rules::kMaxListItems ||
                 !std::all_of(v.begin(), v.end(), [](const json& e) {
                   return rules::within(e, -rules::kMaxFieldNumber, rules::kMaxFieldNumber);
                 }))
          fail(obj, fl, "out of range: at most " + std::to_string(rules::kMaxListItems) +
                            " numbers, each from " + rules::show(-rules::kMaxFieldNumber) + " to " +
                            rules::show(rules::kMaxFieldNumber));
        return;
      case FieldKind::Vec3List:
        if (!v.is_array() || !std::all_of(v.begin(), v.end(), [](const json& e) { return isVec(e, 2, 3); }))
          fail(obj, fl, "wrong value type: expected a list of [x, y] or [x, y, z]");
        else if (v.size() > rules::kMaxListItems ||
                 !std::all_of(v.begin(), v.end(), [](const json& e) {
                   return rules::vec(2, 3, -rules::kMaxCoord, rules::kMaxCoord)(e).empty();
                 }))
          fail(obj, fl, "out of range: at most " + std::to_string(rules::kMaxListItems) +
                            " positions, each number from " + rules::show(-rules::kMaxCoord) + " to " +
                            rules::show(rules::kMaxCoord));
        return;
    }
  }

  const Registry& reg_;
  const AssetCatalog& assets_;
  std::string file_;
  std::vector<LoadError>& errors_;
  std::vector<Node> nodes_;
  bool tooMany_ = false;
  double sceneParticles_ = 0;  // worst case alive, summed over the effects
  double sceneEventRate_ = 0;  // events a second, summed over each animator's busiest clip
  std::map<std::string, std::vector<int>> byName_, byPath_;
};

// Building: only after the whole file passed the checks, so nothing here can fail.

std::vector<AnimKey> keys(const json& j) {
  std::vector<AnimKey> out;
  for (const json& k : j) {
    AnimKey a;
    a.t = k[0].get<float>();
    for (size_t i = 1; i < k.size() && i <= 4; ++i) a.v[i - 1] = k[i].get<float>();
    out.push_back(a);
  }
  return out;
}

void buildParts(GameObject& g, const json& o) {
  g.tag = o.value("tag", std::string("Untagged"));
  g.activeSelf = o.value("active", true);
  if (o.contains("position")) g.localPos = vec3(o["position"]);
  g.localRot = o.value("rotation", 0.0f);
  if (o.contains("scale")) {
    const json& s = o["scale"];
    g.localScale = s.is_number() ? Vec3{s.get<float>(), s.get<float>(), s.get<float>()}
                                 : Vec3{s[0].get<float>(), s[1].get<float>(), s.size() > 2 ? s[2].get<float>() : 1.0f};
  }
  if (o.contains("camera")) {
    const json& c = o["camera"];
    Camera cam;
    cam.size = c.value("size", cam.size);
    if (c.contains("background")) cam.background = color(c["background"]);
    g.camera = cam;
  }
  if (o.contains("sprite")) {
    const json& s = o["sprite"];
    Sprite sp;
    sp.image = s.value("image", std::string());
    if (s.contains("color")) sp.color = color(s["color"]);
    sp.layer = s.value("layer", sp.layer);
    sp.order = s.value("order", 0);
    if (s.contains("size")) sp.size = vec2(s["size"]);
    sp.flipX = s.value("flipX", false);
    g.sprite = sp;
  }
  if (o.contains("shape")) {
    const json& s = o["shape"];
    Shape sh;
    if (s.contains("box")) {
      sh.kind = Shape::Kind::Box;
      sh.size = vec2(s["box"]);
      if (s.contains("offset")) sh.offset = vec2(s["offset"]);
    } else {
      sh.kind = Shape::Kind::Polygon;
      for (const json& p : s["polygon"]) sh.points.push_back(vec2(p));
    }
    sh.enabled = s.value("enabled", true);
    g.shape = sh;
  }
  if (o.contains("animator")) {
    const json& a = o["animator"];
    Animator an;
    an.enabled = a.value("enabled", false);
    an.clip = a.value("clip", 0);
    for (const json& c : a.value("clips", json::array())) {
      AnimClip clip;
      clip.name = c.value("name", std::string());
      clip.length = c.value("length", 1.0f);
      clip.loop = c.value("loop", true);
      clip.fps = c.value("fps", 0.0f);
      for (const json& f : c.value("frames", json::array())) clip.frames.push_back(f.get<std::string>());
      if (c.contains("position")) clip.position = keys(c["position"]);
      if (c.contains("rotation")) clip.rotation = keys(c["rotation"]);
      if (c.contains("scale")) clip.scale = keys(c["scale"]);
      if (c.contains("color")) clip.color = keys(c["color"]);
      for (const json& e : c.value("events", json::array()))
        clip.events.push_back({e[0].get<float>(), e[1].get<std::string>()});
      an.clips.push_back(std::move(clip));
    }
    g.animator = std::move(an);
  }
  if (o.contains("particles")) {
    const json& p = o["particles"];
    ParticleEffect fx;
    ParticleConfig& c = fx.cfg;
    c.image = p.value("image", c.image);
    c.rate = p.value("rate", c.rate);
    c.burst = p.value("burst", c.burst);
    c.duration = p.value("duration", c.duration);
    c.loop = p.value("loop", c.loop);
    c.lifetime = p.value("lifetime", c.lifetime);
    if (p.contains("speed")) {
      c.speedMin = p["speed"][0].get<float>();
      c.speedMax = p["speed"][1].get<float>();
    }
    c.angle = p.value("angle", c.angle);
    c.spread = p.value("spread", c.spread);
    c.gravity = p.value("gravity", c.gravity);
    if (p.contains("size")) {
      c.sizeStart = p["size"][0].get<float>();
      c.sizeEnd = p["size"][1].get<float>();
    }
    if (p.contains("colorStart")) c.colorStart = color(p["colorStart"]);
    if (p.contains("colorEnd")) c.colorEnd = color(p["colorEnd"]);
    if (p.contains("area")) c.area = vec2(p["area"]);
    c.layer = p.value("layer", c.layer);
    c.order = p.value("order", c.order);
    c.playOnAwake = p.value("playOnAwake", false);
    g.particles = std::move(fx);
  }
  if (o.contains("audio")) {
    const json& a = o["audio"];
    AudioSource src;
    src.clip = a.value("clip", std::string());
    src.volume = a.value("volume", 1.0f);
    src.loop = a.value("loop", false);
    src.playOnAwake = a.value("playOnAwake", false);
    src.channel = a.value("channel", std::string());
    g.audio = std::move(src);
  }
  if (o.contains("ui")) {
    const json& u = o["ui"];
    UiElement ui;
    if (u.contains("size")) ui.size = vec2(u["size"]);
    ui.image = u.value("image", std::string());
    if (u.contains("color")) ui.color = color(u["color"]);
    ui.raycastTarget = u.value("raycastTarget", true);
    if (u.contains("button")) {
      Button b;
      b.interactable = u["button"].value("interactable", true);
      ui.button = std::move(b);  // click bindings are wired once every object exists
    }
    g.ui = std::move(ui);
  }
  // Reset goes back to the pose the scene gave; taken last, once every part it covers is read.
  if (g.animator) captureAnimatorPose(g);
}

void setField(const FieldInfo& f, Component& c, const json& v, const std::function<Obj(const std::string&)>& ref) {
  void* p = f.address(c);
  switch (f.kind) {
    case FieldKind::Object:
      *static_cast<Obj*>(p) = v.is_string() && !v.get<std::string>().empty() ? ref(v.get<std::string>()) : Obj{};
      break;
    case FieldKind::ObjectList: {
      auto& list = *static_cast<std::vector<Obj>*>(p);
      list.clear();
      for (const json& e : v) list.push_back(e.is_string() && !e.get<std::string>().empty() ? ref(e.get<std::string>()) : Obj{});
      break;
    }
    case FieldKind::Sprite: static_cast<SpriteRef*>(p)->name = v.get<std::string>(); break;
    case FieldKind::Clip: static_cast<ClipRef*>(p)->name = v.get<std::string>(); break;
    case FieldKind::Float: *static_cast<float*>(p) = v.get<float>(); break;
    case FieldKind::Int: *static_cast<int32_t*>(p) = v.get<int32_t>(); break;
    case FieldKind::Bool: *static_cast<bool*>(p) = v.get<bool>(); break;
    case FieldKind::String: *static_cast<std::string*>(p) = v.get<std::string>(); break;
    case FieldKind::Vec3: *static_cast<Vec3*>(p) = vec3(v); break;
    case FieldKind::FloatList: *static_cast<std::vector<float>*>(p) = v.get<std::vector<float>>(); break;
    case FieldKind::Vec3List: {
      auto& list = *static_cast<std::vector<Vec3>*>(p);
      list.clear();
      for (const json& e : v) list.push_back(vec3(e));
      break;
    }
  }
}

// Counts values and nesting without building anything.
class BoundsScan : public nlohmann::json_sax<json> {
 public:
  std::string why;

  bool null() override { return count(); }
  bool boolean(bool) override { return count(); }
  bool number_integer(number_integer_t) override { return count(); }
  bool number_unsigned(number_unsigned_t) override { return count(); }
  bool number_float(number_float_t, const string_t&) override { return count(); }
  bool string(string_t&) override { return count(); }
  bool binary(binary_t&) override { return count(); }
  bool start_object(std::size_t) override { return open(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& e) override {
    // The library's message ends with the bytes it last read: not ours to echo.
    std::string what = e.what();
    if (const size_t cut = what.find("; last read"); cut != std::string::npos) what.resize(cut);
    if (const size_t cut = what.find("] "); cut != std::string::npos) what.erase(0, cut + 2);
    why = "bad JSON at byte " + std::to_string(at) + ": " + what;
    return false;
  }

 private:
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

bool parseSceneText(const std::string& text, json& doc, std::string& why) {
  BoundsScan scan;
  if (!json::sax_parse(text, &scan)) {
    why = scan.why.empty() ? "bad JSON" : scan.why;
    return false;
  }
  doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    why = "bad JSON";
    return false;
  }
  return true;
}

bool loadSceneJson(World& world, const Registry& registry, const AssetCatalog& assets, const json& doc,
                   const std::string& fileLabel, std::vector<LoadError>& errors) {
  const size_t before = errors.size();
  if (!doc.is_object() || !doc.contains("objects")) {
    errors.push_back({fileLabel, "", "objects", "a scene file is an object with an \"objects\" list"});
    return false;
  }
  for (auto& [k, v] : doc.items())
    if (k != "objects") errors.push_back({fileLabel, "", k, "unknown field"});
  Checker check(registry, assets, fileLabel, errors);
  check.flatten(doc["objects"], -1, "");
  if (!check.tooMany()) check.checkAll();
  if (errors.size() != before) return false;

  // Everything is known good: create the objects, then wire what refers to them.
  const std::vector<Node>& nodes = check.nodes();
  std::vector<Obj> made(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    const json& o = *nodes[i].data;
    made[i] = world.create(o["name"].get<std::string>(), nodes[i].parent >= 0 ? made[nodes[i].parent] : Obj{});
    buildParts(*world.get(made[i].id()), o);
  }
  auto ref = [&](const std::string& r) {
    const int n = check.resolveQuiet(r);
    return n >= 0 ? made[n] : Obj{};
  };
  std::vector<ComponentId> created;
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
    for (const json& c : o.value("components", json::array())) {
      const TypeInfo* t = registry.find(c["type"].get<std::string>());
      Component* comp = world.addComponent(made[i], t->make(), t);
      if (c.contains("fields"))
        for (auto& [name, v] : c["fields"].items()) setField(*t->field(name), *comp, v, ref);
      created.push_back(comp->id());
    }
  }

  for (ComponentId id : created)
    if (Component* c = world.component(id)) c->onCreate();
  // What plays on awake starts now, once every onCreate has run: an object that removed itself
  // there (a second music keeper) is never heard, so it never starts.
  for (Obj& o : made) {
    GameObject* g = world.get(o.id());
    if (!g || g->destroyPending) continue;
    if (g->audio && g->audio->playOnAwake) o.audioPlay();
    if (g->particles && g->particles->cfg.playOnAwake) playParticles(world, o.id());
  }
  return true;
}

bool loadScene(World& world, const Registry& registry, const AssetCatalog& assets, const std::string& file,
               std::vector<LoadError>& errors) {
  std::string text, why;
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
  return loadSceneJson(world, registry, assets, doc, file, errors);
}

}  // namespace rt
