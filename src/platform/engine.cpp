#include "platform/engine.h"

#include <algorithm>
#include <tuple>

#include "platform/scene/active_walk.h"
#include "platform/time/animation_passes.h"
#include "platform/services/house_surfaces.h"

namespace rt {

Engine::Engine()
    : system_(trace_), ads_(trace_, settings_, system_), rate_(trace_, settings_, system_) {
  world_ = std::make_unique<World>(*this);
  tweens_ = std::make_unique<TweenService>(*world_, timeline_);
  trace_.setClock([this] { return unscaledNow(); });
}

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
  if (!world_->get(uiSelection_)) uiSelection_ = {};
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
  if (!rt::loadScene(*world_, registry_, assets_, *path, loadErrors_)) {
    activeScene_ = previous;
    system_.quit();  // the app prints the errors and exits non-zero
    return false;
  }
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

// Screen and world ------------------------------------------------------------------------------

namespace {
struct View { Vec2 pos; float size; };
View mainView(const World& world) {
  View v{{0, 0}, Camera{}.size};
  Obj cam = world.mainCamera();
  if (cam) {
    v.pos = cam.position().xy();
    if (const GameObject* g = world.get(cam.id()); g && g->camera) v.size = g->camera->size;
  }
  return v;
}
}  // namespace

Vec2 Engine::screenToWorld(Vec2 screen) const {
  // Design pixels: origin top-left, y down; 1080 pixels span 2 * size world units.
  const View v = mainView(*world_);
  const float unitsPerPixel = 2 * v.size / kDesignHeight;
  return {v.pos.x + (screen.x - kDesignWidth / 2) * unitsPerPixel,
          v.pos.y + (kDesignHeight / 2 - screen.y) * unitsPerPixel};
}

Vec2 Engine::worldToScreen(Vec2 world) const {
  const View v = mainView(*world_);
  const float pixelsPerUnit = kDesignHeight / (2 * v.size);
  return {kDesignWidth / 2 + (world.x - v.pos.x) * pixelsPerUnit,
          kDesignHeight / 2 - (world.y - v.pos.y) * pixelsPerUnit};
}

// UI queries ------------------------------------------------------------------------------------

bool Engine::uiRect(Obj o, Vec2& centre, Vec2& size) const {
  const GameObject* g = world_->get(o.id());
  if (!g || !g->ui) return false;
  // Accumulate through the chain of UI parents; the first parent without a UI part ends it.
  Vec2 pos{0, 0};
  Vec2 scale{1, 1};
  for (const GameObject* a = g; a && a->ui; a = world_->get(a->parent)) {
    pos = Vec2{a->localPos.x + pos.x * a->localScale.x, a->localPos.y + pos.y * a->localScale.y};
    scale = Vec2{scale.x * a->localScale.x, scale.y * a->localScale.y};
  }
  // Design space with the origin at the centre, y up, to screen pixels.
  centre = {kDesignWidth / 2 + pos.x, kDesignHeight / 2 - pos.y};
  size = {std::abs(g->ui->size.x * scale.x), std::abs(g->ui->size.y * scale.y)};
  return true;
}

Obj Engine::uiAt(Vec2 screen) const {
  Obj top;
  forEachActive(*world_, [&](ObjectId id, const GameObject& g) {
    if (!g.ui || !g.ui->raycastTarget || g.destroyPending) return;
    const Obj o(world_.get(), id);
    Vec2 c, s;
    uiRect(o, c, s);
    if (std::abs(screen.x - c.x) <= s.x / 2 && std::abs(screen.y - c.y) <= s.y / 2) top = o;  // later = on top
  });
  return top;
}

bool Engine::pointerOverUi() const { return bool(uiAt(input_.pointer)); }

// The frame -------------------------------------------------------------------------------------

namespace {
// Whether some component of the object answers pointer events.
bool answersPointer(World& world, Obj o) {
  for (Component* c : world.components(o))
    if (c->wantsPointer()) return true;
  return false;
}

// Topmost pointer-answering shape under a world point: by sprite layer, then order, then later in
// scene order; objects without a sprite lie under every object with one.
ObjectId shapeAt(World& world, Vec2 p, std::vector<Vec2>& outline) {
  ObjectId best;
  std::tuple<int, int, int, size_t> bestKey{};
  size_t seq = 0;
  forEachActiveWithMatrix(world, [&](ObjectId id, const GameObject& g, const WalkMatrix& m) {
    ++seq;
    if (!g.shape || !g.shape->enabled || g.destroyPending) return;
    outline.clear();
    appendShapeOutline(*g.shape, m.get(), outline);
    if (!outlineContains(outline, p)) return;
    if (!answersPointer(world, world.handle(id))) return;
    std::tuple<int, int, int, size_t> key{g.sprite ? 1 : 0, g.sprite ? layerRank(g.sprite->layer) : 0,
                                          g.sprite ? g.sprite->order : 0, seq};
    if (best.isNone() || key > bestKey) {
      best = id;
      bestKey = key;
    }
  });
  return best;
}

// Call a hook on every component of an object, skipping any that goes meanwhile.
template <class Fn>
void tellComponents(World& world, ObjectId id, Fn fn) {
  std::vector<ComponentId> ids;
  for (Component* c : world.components(world.handle(id))) ids.push_back(c->id());
  for (ComponentId cid : ids)
    if (Component* c = world.component(cid)) fn(*c);
}
}  // namespace

void Engine::routePointer() {
  World& w = *world_;
  const Vec2 screen = input_.pointer;

  // Hover: enter and exit follow the topmost answering shape under the pointer, before any press
  // there, so a shape is entered before it is pressed.
  const ObjectId over = shapeAt(w, screenToWorld(screen), outlinePoints_);
  if (!(over == hovered_)) {
    const ObjectId old = hovered_;
    hovered_ = over;
    if (w.get(old)) tellComponents(w, old, [](Component& c) { c.onPointerExit(); });
    if (!over.isNone()) tellComponents(w, over, [](Component& c) { c.onPointerEnter(); });
  }

  if (input_.pointerDown) {
    pressed_ = {};
    uiPressed_ = {};
    if (houseSurfacesPress(*this, screen)) {
      // The advert and rate surfaces lie above everything; nothing under them sees the press.
    } else if (Obj ui = uiAt(screen)) {
      uiPressed_ = ui.id();
      uiSelection_ = ui.id();
    } else {
      uiSelection_ = {};
      pressed_ = shapeAt(w, screenToWorld(screen), outlinePoints_);
      if (!pressed_.isNone()) tellComponents(w, pressed_, [](Component& c) { c.onPointerDown(); });
    }
  } else if (input_.pointerHeld && !input_.pointerUp && w.get(pressed_)) {
    tellComponents(w, pressed_, [](Component& c) { c.onPointerDrag(); });
  }

  if (input_.pointerUp) {
    if (!uiPressed_.isNone()) {
      const ObjectId was = uiPressed_;
      uiPressed_ = {};
      Obj o = w.handle(was);
      Button* b = o.button();
      if (b && b->interactable && uiAt(screen) == o) {
        // Copy first: a handler may rewire or destroy the button.
        const std::vector<ClickBinding> bindings = b->onClick;
        const std::vector<std::function<void()>> listeners = b->listeners;
        for (const ClickBinding& cb : bindings) {
          if (cb.arg) w.sendMessage(w.handle(cb.target), cb.method, *cb.arg);
          else w.sendMessage(w.handle(cb.target), cb.method);
        }
        for (const auto& fn : listeners) fn();
      }
    }
    if (!pressed_.isNone()) {
      const ObjectId was = pressed_;
      pressed_ = {};
      if (w.get(was)) tellComponents(w, was, [](Component& c) { c.onPointerUp(); });
    }
  }

}

void Engine::startPending() {
  // A start may switch on objects whose components then start in the same pass.
  for (int pass = 0; pass < 64; ++pass) {
    const std::vector<ComponentId> ready = world_->takeUnstarted();
    if (ready.empty()) break;
    for (ComponentId id : ready)
      if (Component* c = world_->component(id); c && !world_->removed(id)) c->onStart();
  }
}

void Engine::detectContacts() {
  World& w = *world_;
  bodies_.clear();
  outlinePoints_.clear();
  forEachActiveWithMatrix(w, [&](ObjectId id, const GameObject& g, const WalkMatrix& m) {
    if (!g.shape || !g.shape->enabled || g.destroyPending) return;
    Body b{};
    b.id = id;
    b.epoch = g.shape->epoch;
    b.first = static_cast<uint32_t>(outlinePoints_.size());
    appendShapeOutline(*g.shape, m.get(), outlinePoints_);
    b.count = static_cast<uint32_t>(outlinePoints_.size()) - b.first;
    bodies_.push_back(b);
  });
  auto outline = [&](const Body& b) { return std::span<const Vec2>(outlinePoints_.data() + b.first, b.count); };

  // Broad phase: a pair of proper convex outlines whose bounding boxes lie apart by more than
  // rounding could bridge cannot overlap, so only the other pairs meet the exact test. They
  // are tested in body order, as testing every pair would.
  candidates_.clear();
  if (bodies_.size() >= 2) {
    float extent = 0;
    sweep_.clear();
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
      Body& b = bodies_[i];
      const std::span<const Vec2> pts = outline(b);
      b.boxed = outlineIsProperConvex(pts);
      if (!b.boxed) continue;
      b.minX = b.maxX = pts[0].x;
      b.minY = b.maxY = pts[0].y;
      for (Vec2 p : pts) {
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
      }
      extent = std::max({extent, -b.minX, b.maxX, -b.minY, b.maxY});
      sweep_.push_back(i);
    }
    const float margin = 1e-3f * (1 + extent);
    std::sort(sweep_.begin(), sweep_.end(), [&](uint32_t a, uint32_t b) {
      return bodies_[a].minX != bodies_[b].minX ? bodies_[a].minX < bodies_[b].minX : a < b;
    });
    for (size_t s = 0; s < sweep_.size(); ++s) {
      const Body& a = bodies_[sweep_[s]];
      const float reach = a.maxX + margin;
      for (size_t t = s + 1; t < sweep_.size(); ++t) {
        const Body& b = bodies_[sweep_[t]];
        if (b.minX > reach) break;
        if (b.minY > a.maxY + margin || a.minY > b.maxY + margin) continue;
        candidates_.emplace_back(std::min(sweep_[s], sweep_[t]), std::max(sweep_[s], sweep_[t]));
      }
    }
    // Any other outline meets every body.
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
      if (bodies_[i].boxed) continue;
      for (uint32_t j = 0; j < bodies_.size(); ++j)
        if (j != i && (bodies_[j].boxed || j > i)) candidates_.emplace_back(std::min(i, j), std::max(i, j));
    }
    std::sort(candidates_.begin(), candidates_.end());
  }

  // Detect every overlap first, then tell: handlers that move or remove shapes cannot change
  // what this frame found.
  nowTouching_.clear();
  std::vector<std::pair<ObjectId, ObjectId>> fresh;
  for (const auto& [i, j] : candidates_) {
    const Body& bi = bodies_[i];
    const Body& bj = bodies_[j];
    if (!outlinesOverlap(outline(bi), outline(bj))) continue;
    PairKey k{packId(bi.id), packId(bj.id), bi.epoch, bj.epoch};
    if (k.a > k.b) {
      std::swap(k.a, k.b);
      std::swap(k.ea, k.eb);
    }
    nowTouching_.push_back(k);
    if (!std::binary_search(touching_.begin(), touching_.end(), k)) fresh.emplace_back(bi.id, bj.id);
  }
  std::sort(nowTouching_.begin(), nowTouching_.end());
  std::swap(touching_, nowTouching_);
  for (const auto& pair : fresh) {
    // Plain copies: clang before 16 cannot capture structured bindings in a lambda.
    const ObjectId a = pair.first, b = pair.second;
    if (w.get(a)) tellComponents(w, a, [&](Component& c) { c.onContact(w.handle(b)); });
    if (w.get(b)) tellComponents(w, b, [&](Component& c) { c.onContact(w.handle(a)); });
  }
}

void Engine::runGameTime(double realDt) {
  const double gdt = realDt * timeScale_;
  frameGameStart_ = timeline_.now();
  stepScale_ = timeScale_;
  inGameStep_ = true;
  const double end = frameGameStart_ + gdt;
  timeline_.advanceTo(end, [this](double t) { tweens_->applyAt(t); });
  tweens_->applyAt(end);
  stepAnimators(*this);
  stepParticles(*this, gdt);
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
  if (input_.backKey && houseSurfacesBack(*this)) input_.backKey = false;

  routePointer();

  startPending();

  {
    updateOrder_.clear();
    forEachActive(*world_, [&](ObjectId, const GameObject& g) {
      if (g.destroyPending) return;
      updateOrder_.insert(updateOrder_.end(), g.components.begin(), g.components.end());
    });
    for (ComponentId id : updateOrder_)
      if (Component* c = world_->component(id); c && world_->started(id) && !world_->removed(id) &&
                                                c->object().activeInHierarchy())
        c->onUpdate();
  }

  detectContacts();

  runGameTime(realDt);

  world_->flushDestroyed();
  // A selected element that went with its object (or its scene) no longer holds the selection.
  if (!world_->get(uiSelection_)) uiSelection_ = {};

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
    appendHouseSurfaces(*this, render_);
  }
  for (const auto& fn : frameListeners_) fn();
  for (ObjectId id : world_->sceneOrder())
    if (GameObject* g = world_->get(id); g->audio) g->audio->pending.clear();

  unscaled_ += realDt;
}

}  // namespace rt
