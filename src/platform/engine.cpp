#include "platform/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/base/scene_rules.h"
#include "platform/input/ui_hits.h"
#include "platform/scene/active_walk.h"
#include "platform/scene/parts/camera.h"
#include "platform/time/animation_passes.h"

namespace rt {

Engine::Engine()
    : system_(trace_),
      ads_(trace_, settings_, system_),
      rate_(trace_, settings_, system_),
      world_(std::make_unique<World>(trace_, timeline_, this)),
      tweens_(std::make_unique<TweenService>(*world_, timeline_)),
      house_(ads_, rate_, assets_, *world_) {
  trace_.setClock([this] { return unscaledNow(); });
  router_.setPressAbove([this](Vec2 screen) { return house_.press(screen); });
}

// Declared with Component, which sits below the engine: the tween service is the engine's.
TweenService& Component::tweens() const { return engine_->tweens(); }

Engine::~Engine() {
  tweens_.reset();
  world_.reset();
}

// Scenes ----------------------------------------------------------------------------------------

void Engine::loadScene(int buildIndex) { pendingLoad_ = buildIndex; }

bool Engine::loadSceneNow(int buildIndex, std::vector<LoadError>* errors) {
  pendingLoad_.reset();
  const bool ok = performLoad(buildIndex);
  if (errors) *errors = loadErrors_;
  return ok;
}

bool Engine::performLoad(int buildIndex) {
  world_->clearScene();
  router_.dropGoneSelection(*world_);
  loadErrors_.clear();
  const std::optional<std::string> path = assets_.scenePath(buildIndex);
  if (!path) {
    loadErrors_.push_back({"build.json", "", "", "no scene has build index " + std::to_string(buildIndex)});
    system_.quit();
    return false;
  }
  // The components' onCreate may already ask which scene this is.
  const int previous = activeScene_;
  activeScene_ = buildIndex;
  std::vector<int> images;
  if (!rt::loadScene(*world_, registry_, assets_, *path, loadErrors_, &images)) {
    activeScene_ = previous;
    system_.quit();  // the app prints the errors and exits non-zero
    return false;
  }
  // What the back ends keep decoded once this scene shows.
  loadedImages_ = std::move(images);
  trace_.emit("scene", {{"index", buildIndex}});
  return true;
}

// Clock -----------------------------------------------------------------------------------------

void Engine::setTimeScale(float s) {
  timeScale_ = s < 0 ? 0 : s;
  trace_.emit("timescale", {{"v", timeScale_}});
}

double Engine::unscaledNow() const {
  if (!inGameStep_ || stepScale_ <= 0) return unscaled_;
  return unscaled_ + (timeline_.now() - frameGameStart_) / stepScale_;
}

// Screen, world and UI -------------------------------------------------------------------------

Vec2 Engine::screenToWorld(Vec2 screen) const { return rt::screenToWorld(mainCameraView(*world_), screen); }

Vec2 Engine::worldToScreen(Vec2 world) const { return rt::worldToScreen(mainCameraView(*world_), world); }

bool Engine::uiRect(Obj o, Vec2& centre, Vec2& size) const { return rt::uiRect(*world_, o, centre, size); }

Obj Engine::uiAt(Vec2 screen) const { return rt::uiAt(*world_, screen); }

bool Engine::pointerOverUi() const { return bool(uiAt(input_.pointer)); }

// The frame -------------------------------------------------------------------------------------

void Engine::startPending() {
  // A start may switch on objects whose components then start in the same pass.
  // Each pass is bounded; starts that keep switching on more are cut off after 64 passes.
  for (int pass = 0; pass < 64; ++pass) {
    const std::vector<ComponentId> ready = world_->takeUnstarted();
    if (ready.empty()) return;
    for (ComponentId id : ready)
      if (Component* c = world_->component(id); c && !world_->removed(id)) c->onStart();
  }
  assert(!world_->hasStartable() && "components still starting after 64 passes: starts keep switching on more");
}

void Engine::runGameTime(double realDt) {
  const double gdt = realDt * timeScale_;
  frameGameStart_ = timeline_.now();
  stepScale_ = timeScale_;
  inGameStep_ = true;
  const double end = frameGameStart_ + gdt;
  if (!timeline_.advanceTo(end, [this](double t) { tweens_->atInstant(t); }, rules::kMaxCallsPerFrame) &&
      !system_.quitRequested()) {
    // A scene whose calls multiply without end would take every second and byte the phone has:
    // it ends like a scene that cannot load, with the reason.
    const std::optional<std::string> path = assets_.scenePath(activeScene_);
    loadErrors_.push_back({path ? *path : "scene", "", "",
                           "more than " + std::to_string(rules::kMaxCallsPerFrame) +
                               " calls (tween completions, delayed calls, animator events) fell due in one "
                               "frame; the scene floods its timeline"});
    system_.quit();
  }
  tweens_->applyAt(end);
  stepAnimation(*world_, gdt);
  inGameStep_ = false;
}

// One frame. The order matters and is the same every frame:
//  1. Input, and the advert service's own real-time clock. The back key goes to an advert or
//     the rate popup first, as a phone's back closes what covers the game.
//  2. Pointer routing: hover first, so a shape is entered before it is pressed; then a press
//     goes to the house surfaces, else the UI, else world shapes; then drag and release.
//  3. onStart for components whose object is active and that have not started yet.
//  4. onUpdate for started components of active objects, in scene order.
//  5. Contacts: every new overlap is found first, then told to both sides.
//  6. Game time: tween completions, delayed calls and animator events at their own instants,
//     then animators and particles. Everything before this step is stamped with the frame's
//     start time, everything inside it with its own instant, so the trace never runs backwards.
//  7. Deferred destruction, so nothing above meets a half-destroyed object; a UI selection
//     goes with its object.
//  8. A scene load asked for during the frame.
//  9. The render list (unless drawing is off, or a scene was loaded in step 8: it is first drawn
//     once it has started), frame listeners (the window's mixer takes the sound commands here),
//     then the sound commands are spent.
void Engine::frame(double realDt, const InputFrame& input) {
  if (realDt < 0) realDt = 0;
  input_ = input;
  ads_.update(realDt);
  if (input_.backKey && house_.back()) input_.backKey = false;

  router_.route(*world_, input_);

  startPending();

  {
    // The objects active in the hierarchy that hold components, in scene order: what a walk
    // over every active object would collect, without reading the objects that hold none.
    updateOrder_.clear();
    for (ObjectId id : world_->holding(World::Holding::Components)) {
      const GameObject* g = world_->get(id);
      if (!g || g->destroyPending || g->components.empty() || !world_->activeInHierarchy(id)) continue;
      updateOrder_.insert(updateOrder_.end(), g->components.begin(), g->components.end());
    }
    for (ComponentId id : updateOrder_)
      if (Component* c = world_->component(id); c && world_->started(id) && !world_->removed(id) &&
                                                c->object().activeInHierarchy())
        c->onUpdate();
  }

  contacts_.detect(*world_);

  runGameTime(realDt);

  world_->flushDestroyed();
  // A selected element that went with its object (or its scene) no longer holds the selection.
  router_.dropGoneSelection(*world_);

  bool loaded = false;
  if (pendingLoad_) {
    const int n = *pendingLoad_;
    pendingLoad_.reset();
    loaded = performLoad(n);
  }

  // A scene loaded just now has not started: drawn as it is, it would flash its raw data for a
  // frame (a hidden button, a full bar). The last picture stays up until it has.
  if (renderEnabled_ && !loaded) {
    buildRenderList(*world_, assets_, render_, renderScratch_);
    house_.append(render_);
    if (loadedImages_) {
      render_.sceneImages = std::move(*loadedImages_);
      loadedImages_.reset();
      ++render_.scene;
    }
  }
  for (const auto& fn : frameListeners_) fn();
  for (ObjectId id : world_->holding(World::Holding::Audio))
    if (GameObject* g = world_->get(id); g && g->audio) g->audio->pending.clear();

  unscaled_ += realDt;
}

std::span<const SourceFeed> Engine::audioSources() {
  audioFeed_.clear();
  for (ObjectId id : world_->sceneOrder()) {
    GameObject* g = world_->get(id);
    if (!g || !g->audio || g->destroyPending) continue;
    audioFeed_.push_back({packId(id), &*g->audio});
  }
  return audioFeed_;
}

}  // namespace rt
