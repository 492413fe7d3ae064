// Engine: owns the world and every runtime service, and runs one frame in one function. The
// one file that sees every runtime folder.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/base/timeline.h"
#include "platform/base/trace.h"
#include "platform/input/input_frame.h"
#include "platform/input/pointer_router.h"
#include "platform/load/assets.h"
#include "platform/load/scene_loader.h"
#include "platform/render/render_list.h"
#include "platform/scene/contacts.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/services/ads.h"
#include "platform/services/house_surfaces.h"
#include "platform/services/packages.h"
#include "platform/services/services.h"
#include "platform/services/settings_store.h"
#include "platform/time/tween_service.h"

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
  HouseSurfaces& houseSurfaces() { return house_; }
  ScenePackages& packages() { return packages_; }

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
  bool uiHoldsSelection() const { return router_.uiHoldsSelection(); }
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
  // The audio sources the mixer is handed: every source of the scene, in scene order, but
  // those of objects on their way out (a copy that removes itself in the frame it was made
  // must not be heard for that frame). Valid until the next frame.
  std::span<const SourceFeed> audioSources();

 private:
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
  HouseSurfaces house_;
  ScenePackages packages_;
  PointerRouter router_;
  ContactDetector contacts_;

  int activeScene_ = -1;
  std::optional<int> pendingLoad_;
  std::vector<LoadError> loadErrors_;

  double unscaled_ = 0;        // at the start of the current frame's game-time step
  double frameGameStart_ = 0;
  float timeScale_ = 1;
  float stepScale_ = 1;        // the time scale the current step runs with
  bool inGameStep_ = false;

  InputFrame input_;

  // Buffers the per-frame passes reuse, so a steady frame allocates nothing.
  std::vector<ComponentId> updateOrder_;
  std::vector<SourceFeed> audioFeed_;
  RenderScratch renderScratch_;

  RenderList render_;
  // The image set of the scene loaded last, given to the render list with its first picture.
  std::optional<std::vector<int>> loadedImages_;
  bool renderEnabled_ = true;
  std::vector<std::function<void()>> frameListeners_;
};

}  // namespace rt
