// Test helper for the game shell: the real scenes and assets, the game's component types, a
// settings store in a fresh data folder (or a given one, for restarts), and a few shortcuts to
// press UI buttons, hit the back key and read channel volumes.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "core/GameManager.h"
#include "platform/scene/parts/audio_source.h"
#include "platform/scene/parts/ui_element.h"
#include "platform/scene/world.h"
#include "shell/setting_keys.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace shelltest {

// A new folder, kept until the test program ends (a restart opens the same folder again), then
// removed with everything in it.
inline std::string freshDataDir() {
  static std::vector<std::unique_ptr<testsupport::TempDir>> made;
  made.push_back(std::make_unique<testsupport::TempDir>("cookgame-shell"));
  return made.back()->str();
}

class Shell : public testsupport::TestEngine {
 public:
  explicit Shell(const std::string& dataDir = freshDataDir(),
                 const std::string& assetDir = COOKGAME_ASSET_DIR)
      : testsupport::TestEngine(assetDir), dataDir_(dataDir) {
    registerGameTypes(engine.registry());
    GameManager::reset();
    GameManager::attachTrace(&engine.trace());
    declareSettingKeys(engine.settings());
    engine.settings().open(dataDir_, &engine.trace());
  }
  ~Shell() { GameManager::attachTrace(nullptr); }
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  const std::string& dataDir() const { return dataDir_; }

  // Load a scene at once and run its first frame (the scene starts).
  void open(int scene) {
    std::vector<rt::LoadError> errs;
    const bool ok = engine.loadSceneNow(scene, &errs);
    std::string text;
    for (const auto& e : errs) text += e.text() + "\n";
    ASSERT_TRUE(ok) << text;
    step();
  }

  rt::Obj obj(const std::string& path) {
    rt::Obj o = path.find('/') == std::string::npos ? world().find(path) : world().findPath(path);
    EXPECT_TRUE(o.valid()) << "no object " << path;
    return o;
  }
  // Press and release in the middle of a UI element.
  void click(const std::string& path) {
    rt::Vec2 c, s;
    ASSERT_TRUE(engine.uiRect(obj(path), c, s)) << path << " is not a UI element";
    tap(c);
  }
  // Where a UI image of that name is drawn this frame, as a screen point; false when not drawn.
  bool drawn(const std::string& image, rt::Vec2* screen = nullptr) {
    const rt::ImageInfo* img = engine.assets().image(image);
    if (!img) return false;
    for (const rt::DrawItem& d : engine.renderList().ui)
      if (d.image == img->index) {
        if (screen) *screen = {rt::kDesignWidth / 2 + d.xf.tx, rt::kDesignHeight / 2 - d.xf.ty};
        return true;
      }
    return false;
  }
  void back() {
    rt::InputFrame in;
    in.backKey = true;
    engine.frame(kDt, in);
  }
  bool active(const std::string& path) { return obj(path).activeInHierarchy(); }
  bool interactable(const std::string& path) {
    const rt::Button* b = obj(path).button();
    return b && b->interactable;
  }
  float volume(const std::string& path) {
    const rt::AudioSource* a = obj(path).audio();
    return a ? a->volume : -1.0f;
  }
  std::string image(const std::string& path) {
    const rt::UiElement* u = obj(path).ui();
    return u ? u->image : std::string();
  }
  int setting(const std::string& key) { return engine.settings().getInt(key); }
  void setSetting(const std::string& key, int v) { engine.settings().setInt(key, v); }

  // Counts of trace events, from the line index `from` on.
  size_t mark() { return engine.trace().lines().size(); }
  int count(size_t from, const std::string& ev, const std::string& key = "", const std::string& value = "") {
    int n = 0;
    const auto& lines = engine.trace().lines();
    for (size_t i = from; i < lines.size(); ++i) {
      if (lines[i].value("ev", "") != ev) continue;
      if (!key.empty() && !(lines[i].contains(key) && lines[i][key].is_string() &&
                            lines[i][key].get<std::string>() == value))
        continue;
      ++n;
    }
    return n;
  }
  int clicks(size_t from) {
    int n = 0;
    const auto& lines = engine.trace().lines();
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].value("ev", "") == "sound" && lines[i].value("ch", "") == "effect" &&
          lines[i].value("op", "") == "play" && lines[i].value("clip", "") == "buttonClick")
        ++n;
    return n;
  }

 private:
  std::string dataDir_;
};

// Sound-channel objects of the rig.
inline constexpr const char* kEffect = "SoundManager/effect";
inline constexpr const char* kLoop = "SoundManager/loop";
inline constexpr const char* kLoop2 = "SoundManager/loop2";
inline constexpr const char* kPanel = "SettingPanelPopup";
inline constexpr const char* kVolumeButton = "SettingPanelPopup/panel/VolumeButton";
inline constexpr const char* kMusicButton = "SettingPanelPopup/panel/MusicButton";

}  // namespace shelltest
