// Test helper: an Engine over the small fixture asset folder, with a few probe component
// types that record what the runtime calls on them, and a fixed-step frame driver.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"

namespace testsupport {

// Folder with art (box 160x160 px, wide 320x80, particle_dot, btn), sounds (click, music) and
// scenes/build.json: 0 "empty.json", 1 "second.json".
std::string fixtureAssetDir();

// Every hook and by-name method of the probes appends "LABEL:WHAT" here (LABEL = the probe's
// "label" field, or its object's name when empty).
std::vector<std::string>& hookLog();

// Records every lifecycle hook and contact. Fields of every kind; by-name methods "Ping"
// (private, no argument), "Take" (one integer, stored in `taken`), "Die" (destroys its object)
// and "Load" (asks for the scene whose build index is `count`).
class Probe : public rt::Component {
 public:
  static void describe(rt::TypeBuilder<Probe>& b);
  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onContact(rt::Obj other) override;

  std::string label;
  rt::Obj target;
  std::vector<rt::Obj> list;
  rt::SpriteRef look;
  rt::ClipRef sound;
  float number = 0;
  int32_t count = 0;
  bool flag = false;
  rt::Vec3 spot;
  std::vector<float> steps;
  std::vector<rt::Vec3> spots;
  std::string call;  // a method name on `target`
  rt::Obj button;    // must carry a UI button
  int taken = -1;
  int updates = 0;
  std::vector<std::string> contacts;  // names of the objects first touched

 protected:
  std::string who() const;
  // By-name only, as the game's own private methods are.
  void Ping();
  void Take(int v);
  void Die();
  void Load();
};

// A probe that answers the pointer and records down, drag, up, enter and exit.
class PointerProbe : public Probe {
 public:
  static void describe(rt::TypeBuilder<PointerProbe>& b);
  bool wantsPointer() const override { return true; }
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void onPointerEnter() override;
  void onPointerExit() override;
};

void registerFixtureTypes(rt::Registry& registry);

// An engine ready for headless tests: fixture assets scanned, probe types registered, trace
// lines kept in memory, rendering on. Frames are fixed at 1/60 s.
class TestEngine {
 public:
  explicit TestEngine(const std::string& assetDir = fixtureAssetDir());
  rt::Engine& operator*() { return engine; }
  rt::Engine* operator->() { return &engine; }
  rt::World& world() { return engine.world(); }

  // Load a scene given as JSON text; errors (if any) are kept in `errors`.
  bool loadJson(const std::string& text, const std::string& label = "test.json");
  std::vector<rt::LoadError> errors;

  static constexpr double kDt = 1.0 / 60.0;
  void step(int frames = 1);                 // pointer untouched (held if it was held)
  void stepFor(double seconds);              // whole frames covering `seconds`
  void press(rt::Vec2 screen);               // one frame with the pointer going down
  void hold(rt::Vec2 screen, int frames = 1);
  void release(rt::Vec2 screen);             // one frame with the pointer going up
  void tap(rt::Vec2 screen) { press(screen); release(screen); }
  void moveTo(rt::Vec2 screen);              // hover, one frame
  // Trace events of one kind, in order.
  std::vector<nlohmann::json> events(const std::string& kind);

  rt::Engine engine;

 private:
  rt::InputFrame input_;
};

}  // namespace testsupport
