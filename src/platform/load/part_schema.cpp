/*
 * Checks and reads scene objects held as JSON, driven by one table of rows per part: a row joins a
 * key to a rule for its value and to a function that stores it. checkObject applies the rules,
 * reports failures through PartCheck and adds event and particle load to the Budget. buildObject
 * walks the same tables to fill a GameObject. The readers convert without checking, so an object
 * must pass checkObject before it goes to buildObject. A key added to a table is thereby both
 * checked and read, but a new key of the object itself must also be listed in isObjectKey.
 */
#include "platform/load/part_schema.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "platform/scene/world.h"

namespace rt::schema {

using nlohmann::json;
using namespace rules;

namespace {

// A two-number list gives z = 0: [3, 4] becomes (3, 4, 0). The elements are indexed unchecked, so
// the row's rule must already have accepted the list's length and types.
Vec3 vec3(const json& j) { return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f}; }
Vec2 vec2(const json& j) { return {j[0].get<float>(), j[1].get<float>()}; }
// A colour of three numbers is opaque, as alpha then defaults to 1.
Color rgba(const json& j) {
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
}
// Both length limits are inclusive, and a single entry that is not a number fails the whole list.
bool isVec(const json& j, size_t lo, size_t hi) {
  if (!j.is_array() || j.size() < lo || j.size() > hi) return false;
  for (const json& e : j)
    if (!e.is_number()) return false;
  return true;
}

// One key of a part: what its value may hold, and how it is read into the part.
template <class P>
struct Row {
  const char* key;
  // Returns an empty string for an accepted value, otherwise the reason that is reported to the
  // user.
  Rule rule;
  // A plain function pointer, so a reader cannot capture anything: all it works with is the part
  // and the value. It runs only for keys that are present, and trusts that the rule has passed
  // them.
  void (*read)(P& part, const json& v);
};
template <class P>
using Rows = std::vector<Row<P>>;

// A part's keys in the file's (sorted) order, each against its row; true when every key passed.
template <class P>
bool checkRows(const json& p, PartCheck& check, const std::string& name, const Rows<P>& rows) {
  if (!p.is_object()) {
    check.fail(name, "must be an object");
    return false;
  }
  // A bad key does not end the loop, so one pass reports every bad key of the part.
  bool ok = true;
  for (auto& [k, v] : p.items()) {
    const Row<P>* row = nullptr;
    for (const Row<P>& r : rows)
      if (k == r.key) row = &r;
    // A key without a row is a failure too, so a misspelt one is reported instead of being
    // silently ignored: "flipx" in a sprite gives "sprite.flipx" with "unknown field".
    const std::string why = row ? row->rule(v) : "unknown field";
    if (!why.empty()) {
      check.fail(name + "." + k, why);
      ok = false;
    }
  }
  return ok;
}

// Every key the part has, read in row order; the part's own defaults stand for the others.
template <class P>
void readRows(const json& p, P& part, const Rows<P>& rows) {
  // The rows lead here, not the file's keys, so a key without a row is skipped without a word;
  // only checkRows reports it. Where two rows set the same field, the later row wins.
  for (const Row<P>& r : rows)
    if (auto it = p.find(r.key); it != p.end()) r.read(part, *it);
}

// Keyframes: [time, value...], `width` values each from -limit to limit.
Rule keys(size_t width, double limit) {
  // Width and limit are captured by value because the rule is kept in a static table long after
  // this call has returned.
  return [width, limit](const json& j) -> std::string {
    if (!j.is_array() || j.size() > kMaxListItems) return "wrong value type: expected a list of keys";
    for (const json& k : j) {
      // The time takes one place, so a key holds at most width + 1 numbers. Fewer values are
      // allowed down to one: with width 3, both [0.5, 10] and [0.5, 10, 20, 0] pass.
      if (!isVec(k, 2, width + 1)) return "wrong value type: each key is [time, value...]";
      if (!within(k[0], -kMaxSeconds, kMaxSeconds))
        return "out of range: key times must be from " + show(-kMaxSeconds) + " to " + show(kMaxSeconds);
      // Starts at 1 because entry 0 is the time, which has its own range.
      for (size_t i = 1; i < k.size(); ++i)
        if (!within(k[i], -limit, limit)) return "out of range: key values must be from " + show(-limit) + " to " + show(limit);
    }
    return "";
  };
}
std::vector<AnimKey> readKeys(const json& j) {
  std::vector<AnimKey> out;
  for (const json& k : j) {
    AnimKey a;
    a.t = k[0].get<float>();
    // Values move down one place past the time: [0.5, 10, 20] sets t = 0.5, v[0] = 10 and v[1] =
    // 20, and the other slots keep what AnimKey starts with. The bound of 4 matches the widest
    // track, colour, and keeps the writes within v[0] to v[3].
    for (size_t i = 1; i < k.size() && i <= 4; ++i) a.v[i - 1] = k[i].get<float>();
    out.push_back(a);
  }
  return out;
}
// Looks at the container and its length only. The entries need a check of their own, which
// checkAnimator makes for both clips and frames.
std::string list(const json& j) {
  return j.is_array() && j.size() <= kMaxListItems
             ? ""
             : "wrong value type: expected a list of at most " + std::to_string(kMaxListItems) + " entries";
}
std::string object(const json& j) { return j.is_object() ? "" : "wrong value type: expected an object"; }

// The object's own keys.
const Rows<GameObject>& objectRows() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid and
  // the rules are not made again for each object. The other tables work the same way.
  static const Rows<GameObject> rows = {
      {"tag", string(), [](GameObject& g, const json& v) { g.tag = v.get<std::string>(); }},
      {"active", boolean(), [](GameObject& g, const json& v) { g.activeSelf = v.get<bool>(); }},
      {"position", vec(2, 3, -kMaxCoord, kMaxCoord), [](GameObject& g, const json& v) { g.localPos = vec3(v); }},
      {"rotation", number(-kMaxAngle, kMaxAngle), [](GameObject& g, const json& v) { g.localRot = v.get<float>(); }},
      {"scale",
       [](const json& j) {
         // Scale comes in two forms, a single number or a list, and each form gets its own rule
         // with the same limits.
         return j.is_number() ? number(-kMaxScale, kMaxScale)(j) : vec(2, 3, -kMaxScale, kMaxScale)(j);
       },
       [](GameObject& g, const json& s) {
         // A single number scales all three axes, while a two-number list leaves z at 1, not at
         // the 0 vec3 would give: 2 becomes (2, 2, 2) and [2, 3] becomes (2, 3, 1).
         g.localScale = s.is_number() ? Vec3{s.get<float>(), s.get<float>(), s.get<float>()}
                                      : Vec3{s[0].get<float>(), s[1].get<float>(), s.size() > 2 ? s[2].get<float>() : 1.0f};
       }},
  };
  return rows;
}

const Rows<Camera>& cameraRows() {
  static const Rows<Camera> rows = {
      {"size", number(kMinPeriod, kMaxSize), [](Camera& c, const json& v) { c.size = v.get<float>(); }},
      {"background", color(), [](Camera& c, const json& v) { c.background = rgba(v); }},
  };
  return rows;
}

const Rows<Sprite>& spriteRows() {
  static const Rows<Sprite> rows = {
      {"image", string(), [](Sprite& s, const json& v) { s.image = v.get<std::string>(); }},
      {"color", color(), [](Sprite& s, const json& v) { s.color = rgba(v); }},
      {"layer", string(), [](Sprite& s, const json& v) { s.layer = v.get<std::string>(); }},
      {"order", integer(-kMaxOrder, kMaxOrder), [](Sprite& s, const json& v) { s.order = v.get<int>(); }},
      {"size", vec(2, 2, 0, kMaxSize), [](Sprite& s, const json& v) { s.size = vec2(v); }},
      {"flipX", boolean(), [](Sprite& s, const json& v) { s.flipX = v.get<bool>(); }},
  };
  return rows;
}

const Rows<Shape>& shapeRows() {
  static const Rows<Shape> rows = {
      {"box", vec(2, 2, 0, kMaxSize),
       [](Shape& s, const json& v) {
         // Both the box and the polygon row set the kind, and the polygon row is read later, so it
         // would win if a shape held both. checkObject rejects such a shape.
         s.kind = Shape::Kind::Box;
         s.size = vec2(v);
       }},
      {"offset", vec(2, 2, -kMaxCoord, kMaxCoord), [](Shape& s, const json& v) { s.offset = vec2(v); }},
      {"enabled", boolean(), [](Shape& s, const json& v) { s.enabled = v.get<bool>(); }},
      {"polygon",
       [](const json& j) -> std::string {
         // Fewer than three points enclose no area.
         if (!j.is_array() || j.size() < 3 || j.size() > kMaxListItems)
           return "wrong value type: expected a list of 3 to " + std::to_string(kMaxListItems) + " points [x, y]";
         for (const json& p : j)
           if (std::string why = vec(2, 2, -kMaxCoord, kMaxCoord)(p); !why.empty()) return why;
         return "";
       },
       [](Shape& s, const json& v) {
         s.kind = Shape::Kind::Polygon;
         // Points are appended, not replaced, so this reader needs a shape whose list is still
         // empty; buildPart gives it a new one each time.
         for (const json& p : v) s.points.push_back(vec2(p));
       }},
  };
  return rows;
}

const Rows<AnimClip>& clipRows() {
  // A length or frame rate that cannot move time on would repeat a cycle at one instant.
  static const Rows<AnimClip> rows = {
      {"name", string(), [](AnimClip& c, const json& v) { c.name = v.get<std::string>(); }},
      {"length", zeroOr(kMinPeriod, kMaxSeconds), [](AnimClip& c, const json& v) { c.length = v.get<float>(); }},
      {"loop", boolean(), [](AnimClip& c, const json& v) { c.loop = v.get<bool>(); }},
      {"fps", number(0, kMaxFps), [](AnimClip& c, const json& v) { c.fps = v.get<float>(); }},
      {"frames", list,
       [](AnimClip& c, const json& v) {
         for (const json& f : v) c.frames.push_back(f.get<std::string>());
       }},
      {"position", keys(3, kMaxCoord), [](AnimClip& c, const json& v) { c.position = readKeys(v); }},
      {"rotation", keys(1, kMaxAngle), [](AnimClip& c, const json& v) { c.rotation = readKeys(v); }},
      {"scale", keys(1, kMaxScale), [](AnimClip& c, const json& v) { c.scale = readKeys(v); }},
      {"color", keys(4, 1), [](AnimClip& c, const json& v) { c.color = readKeys(v); }},
      {"events",
       [](const json& j) -> std::string {
         if (!j.is_array() || j.size() > kMaxListItems) return "wrong value type: expected a list of [time, method]";
         for (const json& e : j) {
           if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_string())
             return "wrong value type: each event is [time, method]";
           // Events cannot lie before the clip's start, whereas keyframe times may be negative.
           if (!within(e[0], 0, kMaxSeconds)) return "out of range: event times must be from 0 to " + show(kMaxSeconds);
         }
         return "";
       },
       [](AnimClip& c, const json& v) {
         for (const json& e : v) c.events.push_back({e[0].get<float>(), e[1].get<std::string>()});
       }},
  };
  return rows;
}

const Rows<Animator>& animatorRows() {
  // The range for "clip" is only a general bound on the index. Whether the list really has such a
  // clip depends on another key, so checkAnimator tests that.
  static const Rows<Animator> rows = {
      {"enabled", boolean(), [](Animator& a, const json& v) { a.enabled = v.get<bool>(); }},
      {"clip", integer(0, kMaxListItems), [](Animator& a, const json& v) { a.clip = v.get<int>(); }},
      {"clips", list,
       [](Animator& a, const json& v) {
         for (const json& c : v) {
           // A new clip for every entry, so keys missing from one entry fall back to the defaults
           // and not to the values of the clip before it, and the frame and event lists start
           // empty.
           AnimClip clip;
           readRows(c, clip, clipRows());
           a.clips.push_back(std::move(clip));
         }
       }},
  };
  return rows;
}

const Rows<ParticleConfig>& particleRows() {
  static const Rows<ParticleConfig> rows = {
      {"image", string(), [](ParticleConfig& c, const json& v) { c.image = v.get<std::string>(); }},
      {"rate", number(0, kMaxParticles), [](ParticleConfig& c, const json& v) { c.rate = v.get<float>(); }},
      {"burst", integer(0, kMaxParticles), [](ParticleConfig& c, const json& v) { c.burst = v.get<int>(); }},
      {"duration", zeroOr(kMinPeriod, kMaxSeconds), [](ParticleConfig& c, const json& v) { c.duration = v.get<float>(); }},
      {"loop", boolean(), [](ParticleConfig& c, const json& v) { c.loop = v.get<bool>(); }},
      {"lifetime", number(0, kMaxSeconds), [](ParticleConfig& c, const json& v) { c.lifetime = v.get<float>(); }},
      {"speed", vec(2, 2, -kMaxCoord, kMaxCoord),
       [](ParticleConfig& c, const json& v) {
         // Two fields come from one pair: [1, 3] sets speedMin = 1 and speedMax = 3. The size row
         // splits its pair the same way into start and end.
         c.speedMin = v[0].get<float>();
         c.speedMax = v[1].get<float>();
       }},
      {"angle", number(-kMaxAngle, kMaxAngle), [](ParticleConfig& c, const json& v) { c.angle = v.get<float>(); }},
      {"spread", number(0, kMaxAngle), [](ParticleConfig& c, const json& v) { c.spread = v.get<float>(); }},
      {"gravity", number(-kMaxCoord, kMaxCoord), [](ParticleConfig& c, const json& v) { c.gravity = v.get<float>(); }},
      {"size", vec(2, 2, 0, kMaxSize),
       [](ParticleConfig& c, const json& v) {
         c.sizeStart = v[0].get<float>();
         c.sizeEnd = v[1].get<float>();
       }},
      {"colorStart", color(), [](ParticleConfig& c, const json& v) { c.colorStart = rgba(v); }},
      {"colorEnd", color(), [](ParticleConfig& c, const json& v) { c.colorEnd = rgba(v); }},
      {"area", vec(2, 2, 0, kMaxCoord), [](ParticleConfig& c, const json& v) { c.area = vec2(v); }},
      {"layer", string(), [](ParticleConfig& c, const json& v) { c.layer = v.get<std::string>(); }},
      {"order", integer(-kMaxOrder, kMaxOrder), [](ParticleConfig& c, const json& v) { c.order = v.get<int>(); }},
      {"playOnAwake", boolean(), [](ParticleConfig& c, const json& v) { c.playOnAwake = v.get<bool>(); }},
  };
  return rows;
}

const Rows<AudioSource>& audioRows() {
  static const Rows<AudioSource> rows = {
      {"clip", string(), [](AudioSource& a, const json& v) { a.clip = v.get<std::string>(); }},
      {"volume", number(0, 1), [](AudioSource& a, const json& v) { a.volume = v.get<float>(); }},
      {"loop", boolean(), [](AudioSource& a, const json& v) { a.loop = v.get<bool>(); }},
      {"playOnAwake", boolean(), [](AudioSource& a, const json& v) { a.playOnAwake = v.get<bool>(); }},
      {"channel", string(), [](AudioSource& a, const json& v) { a.channel = v.get<std::string>(); }},
  };
  return rows;
}

const Rows<Button>& buttonRows() {
  // Click bindings are the loader's: they are wired once every object exists.
  static const Rows<Button> rows = {
      {"interactable", boolean(), [](Button& b, const json& v) { b.interactable = v.get<bool>(); }},
      {"onClick", [](const json& j) -> std::string { return j.is_array() ? "" : "wrong value type: expected a list"; },
       [](Button&, const json&) {}},
  };
  return rows;
}

const Rows<UiElement>& uiRows() {
  static const Rows<UiElement> rows = {
      {"size", vec(2, 2, 0, kMaxSize), [](UiElement& u, const json& v) { u.size = vec2(v); }},
      {"image", string(), [](UiElement& u, const json& v) { u.image = v.get<std::string>(); }},
      {"color", color(), [](UiElement& u, const json& v) { u.color = rgba(v); }},
      {"raycastTarget", boolean(), [](UiElement& u, const json& v) { u.raycastTarget = v.get<bool>(); }},
      {"button", object,
       [](UiElement& u, const json& v) {
         // Any "button" object makes the element a button, even an empty one, which then has the
         // default settings. The row's rule confirms only that it is an object; checkUi checks the
         // keys inside it.
         Button b;
         readRows(v, b, buttonRows());
         u.button = std::move(b);
       }},
  };
  return rows;
}

// Checks across keys, and the asset names a part holds, after its keys' own checks.

void checkAnimator(const json& a, PartCheck& check, Budget& budget) {
  // The result can be dropped: failures are already reported, and the steps below test for
  // themselves whatever they touch.
  checkRows(a, check, "animator", animatorRows());
  // Indexing a const JSON object by a key it lacks is undefined, so each lookup in these checks
  // comes after a test that the key is there.
  if (!a.is_object() || !a.contains("clips") || !a["clips"].is_array()) return;
  double busiest = 0;  // one clip plays at a time
  // A longer list has already failed its rule; the cap keeps the extra entries from costing time
  // and adding messages.
  for (size_t i = 0; i < a["clips"].size() && i < kMaxListItems; ++i) {
    const json& c = a["clips"][i];
    const std::string f = "animator.clips[" + std::to_string(i) + "]";
    const bool good = checkRows(c, check, f, clipRows());
    if (c.is_object() && c.contains("frames") && c["frames"].is_array() && c["frames"].size() <= kMaxListItems)
      for (const json& fr : c["frames"]) check.sprite(fr, f + ".frames", false);
    // Only a clip whose keys all passed is counted, since value() throws when a key is there with
    // an unusable type.
    if (good && c.contains("events")) {
      // A loop calls its events once a cycle; a single play (or a loop too short to repeat)
      // is counted as once a second.
      const AnimClip d;
      // A missing length counts as AnimClip's own default, the same value readRows leaves in
      // place, so the estimate fits the clip that will be built.
      const double length = c.value("length", static_cast<double>(d.length));
      const double events = static_cast<double>(c["events"].size());
      // Six events in a looping clip of 2 seconds count as 3 a second, provided 2 is not below
      // kMinPeriod; played once, the same clip counts as 6.
      busiest = std::max(busiest, c.value("loop", d.loop) && length >= kMinPeriod ? events / length : events);
    }
  }
  // Within an animator only the busiest clip counts, but different animators can play at the same
  // time, so their figures add up.
  budget.eventsPerSecond += busiest;
  // The range and integer tests come before the conversion to int, so an odd or huge value,
  // already reported by its rule, goes no further.
  if (a.contains("clip") && within(a["clip"], 0, kMaxListItems) && a["clip"].is_number_integer()) {
    const int n = a["clip"].get<int>();
    // With three clips the valid indices are 0 to 2. An empty list accepts every index that the
    // rule allows.
    if (n >= static_cast<int>(a["clips"].size()) && !a["clips"].empty())
      check.fail("animator.clip", "no clip has index " + std::to_string(n));
  }
}

void checkParticles(const json& p, PartCheck& check, Budget& budget) {
  const bool good = checkRows(p, check, "particles", particleRows());
  if (!p.is_object()) return;
  // Without an "image" key the effect draws the default image, so that name is checked as well and
  // a missing asset shows up here.
  check.sprite(p.contains("image") ? p["image"] : json(ParticleConfig{}.image), "particles.image", false);
  // The sums below need every value to have the right type and range.
  if (!good) return;
  // How many particles the effect keeps alive at worst: the steady stream, plus a burst at
  // every cycle of a looping play, each living `lifetime` seconds.
  const ParticleConfig d;
  // The defaults are cast to double so that value() also returns double; the sums then cannot
  // overflow an int.
  const double rate = p.value("rate", static_cast<double>(d.rate));
  const double burst = p.value("burst", static_cast<double>(d.burst));
  const double duration = p.value("duration", static_cast<double>(d.duration));
  const double lifetime = p.value("lifetime", static_cast<double>(d.lifetime));
  const bool loop = p.value("loop", d.loop);
  // The added one covers the burst that starts just as the oldest is ending. With lifetime 3 and a
  // looping duration of 2, ceil(1.5) + 1 gives 3 bursts; at rate 10 and burst 5 that makes 10 * 3
  // + 5 * 3 = 45 particles. A duration of 0 counts as one burst, which also avoids dividing by
  // zero.
  const double bursts = loop && duration > 0 ? std::ceil(lifetime / duration) + 1 : 1;
  const double alive = rate * lifetime + burst * bursts;
  // An effect exactly at the limit passes. One above it is reported by itself and left out of the
  // budget's total.
  if (alive > kMaxParticles)
    check.fail("particles", "would keep up to " + show(std::ceil(alive)) + " particles alive; at most " +
                                std::to_string(kMaxParticles) + " (lower rate, burst or lifetime)");
  else budget.particles += alive;
}

void checkUi(const json& u, PartCheck& check) {
  checkRows(u, check, "ui", uiRows());
  if (!u.is_object()) return;
  if (u.contains("image")) check.sprite(u["image"], "ui.image", true);
  // The "button" row accepts any object, so the keys inside are checked here against their own
  // table.
  if (u.contains("button") && u["button"].is_object()) checkRows(u["button"], check, "ui.button", buttonRows());
}

// A part of an object: its key, its rows, where it lives on the object, and its checks.
template <class P>
void buildPart(const json& o, const char* key, const Rows<P>& rows, Part<P>& part) {
  // A missing key leaves the object's part untouched. Otherwise the part is filled apart and moved
  // in whole, so the object never holds a half-read one if a reader throws.
  auto it = o.find(key);
  if (it == o.end()) return;
  P p;
  readRows(*it, p, rows);
  part = std::move(p);
}

}  // namespace

// Covers the object's own keys, its parts, and "name", "components" and "children", which are
// accepted here but read by none of the tables. A key left out of this set is reported as unknown
// even if a table has a row for it.
bool isObjectKey(const std::string& key) {
  static const std::set<std::string> keys = {"name",      "tag",   "active", "position",   "rotation",
                                             "scale",     "camera", "sprite", "shape",     "animator",
                                             "particles", "audio", "ui",     "components", "children"};
  return keys.count(key) != 0;
}

void checkObject(const json& o, PartCheck& check, Budget& budget) {
  for (auto& [k, v] : o.items())
    if (!isObjectKey(k)) check.fail(k, "unknown field");
  // checkRows would not do here: it would report "sprite", "ui" and the other parts as unknown,
  // since objectRows has no rows for them.
  for (const Row<GameObject>& r : objectRows())
    if (auto it = o.find(r.key); it != o.end())
      if (const std::string why = r.rule(*it); !why.empty()) check.fail(r.key, why);
  if (o.contains("camera")) checkRows(o["camera"], check, "camera", cameraRows());
  if (o.contains("sprite")) {
    checkRows(o["sprite"], check, "sprite", spriteRows());
    // The row's rule sees only the value, not the assets, so the name itself goes to PartCheck. A
    // sprite without an "image" key is not checked for one.
    if (o["sprite"].is_object() && o["sprite"].contains("image")) check.sprite(o["sprite"]["image"], "sprite.image", true);
  }
  if (o.contains("shape")) {
    const json& s = o["shape"];
    checkRows(s, check, "shape", shapeRows());
    // The two answers are equal when both keys are there or when neither is, so this one
    // comparison catches both mistakes.
    if (s.is_object() && s.contains("box") == s.contains("polygon"))
      check.fail("shape", "needs exactly one of \"box\" and \"polygon\"");
  }
  if (o.contains("animator")) checkAnimator(o["animator"], check, budget);
  if (o.contains("particles")) checkParticles(o["particles"], check, budget);
  if (o.contains("audio")) {
    const json& a = o["audio"];
    checkRows(a, check, "audio", audioRows());
    if (a.is_object() && a.contains("clip")) check.clip(a["clip"], "audio.clip");
  }
  if (o.contains("ui")) checkUi(o["ui"], check);
}

void buildObject(GameObject& g, const json& o) {
  // These keys are read straight into g, so a key missing from the JSON keeps the value g came
  // with.
  readRows(o, g, objectRows());
  buildPart(o, "camera", cameraRows(), g.camera);
  buildPart(o, "sprite", spriteRows(), g.sprite);
  buildPart(o, "shape", shapeRows(), g.shape);
  buildPart(o, "animator", animatorRows(), g.animator);
  // buildPart does not fit, because the rows fill the effect's cfg and not the effect itself;
  // everything else in it keeps its starting state.
  if (auto it = o.find("particles"); it != o.end()) {
    ParticleEffect fx;
    readRows(*it, fx.cfg, particleRows());
    g.particles = std::move(fx);
  }
  buildPart(o, "audio", audioRows(), g.audio);
  buildPart(o, "ui", uiRows(), g.ui);
  // Reset goes back to the pose the scene gave; taken last, once every part it covers is read.
  if (g.animator) captureAnimatorPose(g);
}

}  // namespace rt::schema
