// Test engine with the game's component types, a fresh game-state record traced into the
// engine's trace, and small helpers for world-space pointer input and trace timings.
#pragma once
#include <string>
#include <vector>

#include "app/game_types.h"
#include "core/GameManager.h"
#include "support/test_engine.h"

namespace gametest {

// Camera, sound service with its three channels (clips "click"), and the given objects.
inline std::string scene(const std::string& objects) {
  return R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "camera": {"size": 3.375}},
    {"name": "Sound", "components": [{"type": "SoundManager", "fields": {
       "effectSource": "Sound/Fx", "loopSource": "Sound/Loop", "loopSource2": "Sound/Loop2",
       "buttonClick": "click", "pouring": "music", "mov": "click", "back": "click",
       "back2": "click", "bite": "click", "lvlwin": "music", "bread": "click",
       "gas1": "click", "gasloop": "music", "mix": "click"}}],
     "children": [{"name": "Fx", "audio": {}}, {"name": "Loop", "audio": {"loop": true}},
                  {"name": "Loop2", "audio": {"loop": true}}]})" +
         std::string(objects.empty() ? "" : ",\n") + objects + "]}";
}

class GameEngine : public testsupport::TestEngine {
 public:
  GameEngine() {
    registerGameTypes(engine.registry());
    GameManager::reset();
    GameManager::attachTrace(&engine.trace());
  }
  ~GameEngine() {
    GameManager::attachTrace(nullptr);
    GameManager::reset();
  }

  rt::Obj obj(const std::string& path) { return world().findPath(path); }
  rt::Vec2 at(float x, float y) { return engine.worldToScreen({x, y}); }
  double now() const { return engine.gameTime(); }

  // Trace instants (seconds) of events of `kind` whose fields include all of `match`.
  std::vector<double> when(const std::string& kind, const nlohmann::json& match) {
    std::vector<double> out;
    for (const auto& l : engine.trace().lines()) {
      if (l.value("ev", "") != kind) continue;
      bool ok = true;
      for (auto it = match.begin(); it != match.end(); ++it)
        if (!l.contains(it.key()) || l[it.key()] != it.value()) ok = false;
      if (ok) out.push_back(l.value("t", 0.0));
    }
    return out;
  }
  size_t count(const std::string& kind, const nlohmann::json& match) {
    return when(kind, match).size();
  }
};

}  // namespace gametest
