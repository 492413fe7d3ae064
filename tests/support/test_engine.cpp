/*
 * Runs a real engine over fixture assets with components that write what the runtime calls on them
 * into one shared log. The constructor readies assets and types, loadJson fills the world, and the
 * pointer helpers edit one persistent input frame that step feeds to the engine. Tests then
 * compare hookLog, the probes' fields or the trace events.
 */
#include "support/test_engine.h"

#include <cmath>
#include <cstdlib>

namespace testsupport {

std::string fixtureAssetDir() { return std::string(COOKGAME_TEST_DIR) + "/fixtures/platform/assets"; }

std::vector<std::string>& hookLog() {
  // One log for the whole process, shared by all probes; constructing another TestEngine empties
  // it.
  static std::vector<std::string> log;
  return log;
}

std::string Probe::who() const { return label.empty() ? object().name() : label; }

void Probe::describe(rt::TypeBuilder<Probe>& b) {
  b.field("label", &Probe::label)
      .field("target", &Probe::target)
      .field("list", &Probe::list)
      .field("look", &Probe::look)
      .field("sound", &Probe::sound)
      .field("number", &Probe::number)
      .field("count", &Probe::count)
      .field("flag", &Probe::flag)
      .field("spot", &Probe::spot)
      .field("steps", &Probe::steps)
      .field("spots", &Probe::spots)
      .methodName("call", &Probe::call, "target")
      .field("button", &Probe::button, rt::Needs::Button)
      .method("Ping", &Probe::Ping)
      .method("Take", &Probe::Take)
      .method("Die", &Probe::Die)
      .method("Load", &Probe::Load);
}

void Probe::onCreate() { hookLog().push_back(who() + ":create"); }
void Probe::onStart() { hookLog().push_back(who() + ":start"); }
void Probe::onUpdate() { ++updates; }
void Probe::onContact(rt::Obj other) {
  contacts.push_back(other.name());
  hookLog().push_back(who() + ":contact " + other.name());
}
void Probe::Ping() { hookLog().push_back(who() + ":Ping"); }
void Probe::Take(int v) {
  taken = v;
  hookLog().push_back(who() + ":Take " + std::to_string(v));
}
void Probe::Die() { world().destroy(object()); }
void Probe::Load() {
  // Logged before the request, so the entry stands whatever the scene change does to this object.
  hookLog().push_back(who() + ":load " + std::to_string(count));
  engine().loadScene(count);
}

void PointerProbe::describe(rt::TypeBuilder<PointerProbe>& b) {
  // Of the inherited members, only these two are bound by name here.
  b.field("label", &PointerProbe::label).method("Ping", &PointerProbe::Ping);
}
void PointerProbe::onPointerDown() { hookLog().push_back(who() + ":down"); }
void PointerProbe::onPointerDrag() { hookLog().push_back(who() + ":drag"); }
void PointerProbe::onPointerUp() { hookLog().push_back(who() + ":up"); }
void PointerProbe::onPointerEnter() { hookLog().push_back(who() + ":enter"); }
void PointerProbe::onPointerExit() { hookLog().push_back(who() + ":exit"); }

void registerFixtureTypes(rt::Registry& registry) {
  registry.add<Probe>("Probe");
  registry.add<PointerProbe>("PointerProbe");
}

TestEngine::TestEngine(const std::string& assetDir) {
  std::string error;
  if (!engine.assets().scan(assetDir, error)) {
    std::fprintf(stderr, "fixture assets: %s\n", error.c_str());
    std::abort();
  }
  registerFixtureTypes(engine.registry());
  engine.trace().keepLines(true);
  engine.system().setLaunchUrls(false);
  hookLog().clear();
}

bool TestEngine::loadJson(const std::string& text, const std::string& label) {
  errors.clear();
  // With exceptions turned off, bad text yields a discarded value, reported below as a load error.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    errors.push_back({label, "", "", "bad JSON"});
    return false;
  }
  return rt::loadSceneJson(engine.world(), engine.registry(), engine.assets(), doc, label, errors);
}

void TestEngine::step(int frames) {
  for (int i = 0; i < frames; ++i) {
    engine.frame(kDt, input_);
    // Down, up and back last one frame, while position and held carry over: after press, step(3)
    // sees a held pointer but no new press.
    input_.pointerDown = input_.pointerUp = input_.backKey = false;
  }
}

// Rounds up to whole frames: 0.51 s is 30.6 frames, so 31 run. The tiny subtraction stops 0.5 s
// from costing 31 frames if the division lands just above 30.
void TestEngine::stepFor(double seconds) { step(static_cast<int>(std::ceil(seconds / kDt - 1e-9))); }

void TestEngine::press(rt::Vec2 screen) {
  input_.pointer = screen;
  input_.pointerDown = input_.pointerHeld = true;
  step();
}

void TestEngine::hold(rt::Vec2 screen, int frames) {
  input_.pointer = screen;
  // No down edge is set, so call press first for a complete gesture.
  input_.pointerHeld = true;
  step(frames);
}

void TestEngine::release(rt::Vec2 screen) {
  input_.pointer = screen;
  // Held drops in the same frame that reports the up edge.
  input_.pointerHeld = false;
  input_.pointerUp = true;
  step();
}

void TestEngine::moveTo(rt::Vec2 screen) {
  input_.pointer = screen;
  step();
}

std::vector<nlohmann::json> TestEngine::events(const std::string& kind) {
  std::vector<nlohmann::json> out;
  for (const auto& l : engine.trace().lines())
    if (l.value("ev", "") == kind) out.push_back(l);
  return out;
}

}  // namespace testsupport
