// Engine: owns the world and every runtime service, and runs one frame in one function.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ads.h"
#include "platform/load/assets.h"
#include "platform/input/input_frame.h"
#include "platform/scene/reflection.h"
#include "platform/render/render_list.h"
#include "platform/load/scene_loader.h"
#include "platform/services/services.h"
#include "platform/services/settings_store.h"
#include "platform/base/timeline.h"
#include "platform/base/trace.h"
#include "platform/time/tween_service.h"
#include "platform/scene/world.h"

namespace rt {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Services.
  World& world() { return *world_; }
  Registry& registry() { return registry_; }
  AssetCatalog& assets() { return assets_; }
  Timeline& timeline() { return timeline_; }
  TweenService& tweens() { return *tweens_; }
  Trace& trace() { return trace_; }
  SettingsStore& settings() { return settings_; }
  SystemServices& system() { return system_; }
  AdService& ads() { return ads_; }
  RatePrompt& ratePrompt() { return rate_; }

  // Scenes by build index. A load requested during a frame happens at the end of that frame.
  void loadScene(int buildIndex);
  int activeScene() const { return activeScene_; }
  // Load at once (start of a run, tests). False with errors when the scene is bad.
  bool loadSceneNow(int buildIndex, std::vector<LoadError>* errors = nullptr);
  const std::vector<LoadError>& lastLoadErrors() const { return loadErrors_; }

  // Clock. Game time = sum of real frame time times the time scale.
  double unscaledTime() const { return unscaled_; }
  double gameTime() const { return timeline_.now(); }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s);  // traced
  // The unscaled instant of the game-time instant now() (inside a frame's game-time step).
  double unscaledNow() const;

  // Input of the current frame, and the pointer in world units through the main camera.
  const InputFrame& input() const { return input_; }
  Vec2 screenToWorld(Vec2 screen) const;
  Vec2 worldToScreen(Vec2 world) const;
  Vec2 pointerWorld() const { return screenToWorld(input_.pointer); }
  // UI queries for components.
  bool pointerOverUi() const;   // the pointer is over a raycast-target UI element
  bool uiHoldsSelection() const { return !uiSelection_.isNone(); }
  // UI element under a design-space screen point (topmost), or none.
  Obj uiAt(Vec2 screen) const;
  // Design-space screen rectangle of a UI object: centre and size.
  bool uiRect(Obj o, Vec2& centre, Vec2& size) const;

  // One frame: see the comment on its definition for the order of the steps.
  void frame(double realDt, const InputFrame& input);
  bool quitRequested() const { return system_.quitRequested(); }

  const RenderList& renderList() const { return render_; }
  void setRenderEnabled(bool on) { renderEnabled_ = on; }

  // Called after each frame's steps, before its sound commands are spent (the window's mixer
  // sync hooks in here).
  void addFrameListener(std::function<void()> fn) { frameListeners_.push_back(std::move(fn)); }

 private:
  void routePointer();
  void detectContacts();
  void startPending();
  void runGameTime(double realDt);
  bool performLoad(int buildIndex);

  Registry registry_;
  AssetCatalog assets_;
  Trace trace_;
  Timeline timeline_;
  SettingsStore settings_;
  SystemServices system_;
  AdService ads_;
  RatePrompt rate_;
  std::unique_ptr<World> world_;
  std::unique_ptr<TweenService> tweens_;

  int activeScene_ = -1;
  std::optional<int> pendingLoad_;
  std::vector<LoadError> loadErrors_;

  double unscaled_ = 0;        // at the start of the current frame's game-time step
  double frameGameStart_ = 0;
  float timeScale_ = 1;
  float stepScale_ = 1;        // the time scale the current step runs with
  bool inGameStep_ = false;

  InputFrame input_;
  ObjectId pressed_;           // shape object that received the down
  ObjectId hovered_;
  ObjectId uiPressed_;
  ObjectId uiSelection_;
  struct PairKey {
    uint64_t a, b;
    uint32_t ea, eb;
    friend auto operator<=>(const PairKey&, const PairKey&) = default;
  };
  std::vector<PairKey> touching_;  // sorted

  // Buffers the per-frame passes reuse, so a steady frame allocates nothing.
  struct Body {
    ObjectId id;
    uint32_t epoch;
    uint32_t first, count;  // outline in outlinePoints_
    float minX, maxX, minY, maxY;
    bool boxed;  // a proper convex outline: its bounding box may rule pairs out
  };
  std::vector<Body> bodies_;
  std::vector<Vec2> outlinePoints_;
  std::vector<uint32_t> sweep_;
  std::vector<std::pair<uint32_t, uint32_t>> candidates_;
  std::vector<PairKey> nowTouching_;
  std::vector<ComponentId> updateOrder_;
  RenderScratch renderScratch_;

  RenderList render_;
  bool renderEnabled_ = true;
  std::vector<std::function<void()>> frameListeners_;
};

}  // namespace rt
