#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <nlohmann/json.hpp>

#include "app/targets.h"
#include "core/GameManager.h"
#include "platform/engine.h"
#include "platform/services/house_surfaces.h"
#include "recipes/common/scene_sequencer.h"

namespace app {

namespace {

// Time the bot leaves the game after each gesture before looking again, as a player would
// watch what their tap did. Real time, so it also passes while the game is paused.
constexpr double kLookSeconds = 0.25;
constexpr double kDragSeconds = 0.6;

// The shell's build indices: the main menu, the recipe selection and the loading screen.
constexpr int kShellScenes[] = {0, 1, 6};
bool isShellScene(int index) {
  return std::find(std::begin(kShellScenes), std::end(kShellScenes), index) != std::end(kShellScenes);
}

// Every name the bot looks up in the game by string, checked against the registry once, when
// it starts: a renamed type, field or method stops the run at once, where it would otherwise
// leave the bot waiting for something it can never find.
constexpr const char* kTypes[] = {"AdsConsent", "mainmenu", "selectionmain", "load", "SettingPopup", "MyButton",
                                  "turnoff",    "onshapes", "onempoff",      "dragmain", "knifedrag", "forcol",
                                  "meatcol"};
struct FieldName {
  const char* type;
  const char* field;
  rt::FieldKind kind;
};
// MyButton and onempoff have no hint of their own; their "indi" is looked for and not found.
constexpr FieldName kFields[] = {
    {"AdsConsent", "PolicyButton", rt::FieldKind::Object},   {"mainmenu", "play", rt::FieldKind::Object},
    {"selectionmain", "select", rt::FieldKind::ObjectList},  {"SettingPopup", "SettingPanelPopup", rt::FieldKind::Object},
    {"SettingPopup", "set_btn_main", rt::FieldKind::Object}, {"turnoff", "indi", rt::FieldKind::Object},
    {"onshapes", "indi", rt::FieldKind::Object},             {"dragmain", "indi1", rt::FieldKind::Object},
    {"knifedrag", "indi1", rt::FieldKind::Object},           {"meatcol", "forcollision", rt::FieldKind::String}};
// Methods the bot recognises buttons by (close a panel, go home).
constexpr const char* kMethods[] = {"settingPanelClose", "noQuit", "policy_off", "HomeBtn", "final_home_btn"};

// What of the above the game lacks, or "" when it has it all.
std::string missingName(rt::Engine& engine) {
  const rt::Registry& reg = engine.registry();
  for (const char* type : kTypes)
    if (!reg.find(type)) return "no component type \"" + std::string(type) + "\"";
  for (const FieldName& f : kFields) {
    const rt::FieldInfo* fi = reg.find(f.type)->field(f.field);
    if (!fi || fi->kind != f.kind) return "no field \"" + std::string(f.field) + "\" of the kind it reads on " + f.type;
  }
  for (const char* method : kMethods) {
    bool found = false;
    for (const std::string& type : reg.names()) found = found || reg.find(type)->method(method);
    if (!found) return "no component type has a method \"" + std::string(method) + "\"";
  }
  return "";
}

// A component of the scene by type name, in scene order (first one).
rt::Component* findComponent(rt::World& world, const std::string& type) {
  for (rt::Obj o : world.all())
    for (rt::Component* c : o.components())
      if (c->type() && c->type()->name == type) return c;
  return nullptr;
}

// The shell's screen components, found in one pass: the bot looks every frame while it waits,
// and a scan per type cost more than the game's own frame.
struct ShellParts {
  rt::Component* gate = nullptr;  // only an active one
  rt::Component* menu = nullptr;
  rt::Component* selection = nullptr;
  rt::Component* loading = nullptr;
};

ShellParts findShellParts(rt::World& world) {
  ShellParts parts;
  for (rt::Obj o : world.all())
    for (rt::Component* c : o.components()) {
      if (!c->type()) continue;
      const std::string& type = c->type()->name;
      if (type == "AdsConsent" && !parts.gate && o.activeInHierarchy()) parts.gate = c;
      if (type == "mainmenu" && !parts.menu) parts.menu = c;
      if (type == "selectionmain" && !parts.selection) parts.selection = c;
      if (type == "load" && !parts.loading) parts.loading = c;
    }
  return parts;
}

bool pressable(rt::Obj o) {
  if (!o || !o.activeInHierarchy()) return false;
  if (rt::Button* b = o.button()) return b->interactable;
  return true;
}

// The close control of a panel left open: the settings panel, or the menu's quit and policy
// panels. None when no such panel shows.
rt::Obj openPanelClose(rt::World& world) {
  for (rt::Obj o : world.all()) {
    rt::Button* b = o.button();
    if (!b || !pressable(o)) continue;
    for (const rt::ClickBinding& cb : b->onClick)
      if (cb.method == "settingPanelClose" || cb.method == "noQuit" || cb.method == "policy_off") return o;
  }
  return {};
}

// A hint that is wired must show; an unwired one does not hold the control back.
bool hintShows(rt::Obj hint) { return !hint || hint.activeInHierarchy(); }

// The bite strip is left out: the finale has its own taps.
bool isTapControl(const std::string& type) {
  return type == "MyButton" || type == "turnoff" || type == "onshapes" || type == "onempoff";
}

// The shape first: it is the cheap test, and most objects have none.
bool shapeArmed(rt::Obj o) { return o.shape() && o.shapeEnabled() && o.activeInHierarchy(); }

// The recipe entry a selection button leads to: the build index its click passes.
int entryScene(rt::Obj entry, int fallback) {
  if (rt::Button* b = entry.button())
    for (const rt::ClickBinding& cb : b->onClick)
      if (cb.arg) return *cb.arg;
  return fallback;
}

SceneSequencer* findSequencer(rt::World& world) {
  rt::Obj cam = world.mainCamera();
  for (rt::Component* c : cam.components())
    if (auto* s = dynamic_cast<SceneSequencer*>(c)) return s;
  return nullptr;
}

// The Home button of an open settings panel: a UI button bound to HomeBtn.
rt::Obj findHomeButton(rt::World& world, rt::Obj panel) {
  for (rt::Obj o : world.all()) {
    rt::Button* b = o.button();
    if (!b || !pressable(o)) continue;
    bool inPanel = false;
    for (rt::Obj p = o; p; p = p.parent())
      if (p == panel) inPanel = true;
    if (!inPanel) continue;
    for (const rt::ClickBinding& cb : b->onClick)
      if (cb.method == "HomeBtn" || cb.method == "final_home_btn") return o;
  }
  return {};
}

}  // namespace

Autoplay::Autoplay(rt::Engine& engine, int fps)
    : engine_(engine), fps_(fps), startScene_(engine.activeScene()),
      recipeRun_(!isShellScene(engine.activeScene())) {
  listener_ = engine_.trace().addListener([this](const nlohmann::json& ev) {
    const std::string kind = ev.value("ev", "");
    if (kind == "call" || kind == "sound" || kind == "scene") progress_ = true;
  });
  if (const std::string missing = missingName(engine_); !missing.empty()) fail("the game has " + missing);
}

Autoplay::~Autoplay() { engine_.trace().removeListener(listener_); }

void Autoplay::step(rt::InputFrame& in) {
  touched_ = false;
  if (done_ || failed()) return;

  const int scene = engine_.activeScene();
  if (scene != lastScene_) {
    lastScene_ = scene;
    leaving_ = false;
    panelWanted_ = false;
    acted();
  }
  if (recipeRun_ && nextPressedIn_ == startScene_ && scene != startScene_) {
    engine_.trace().emit("bot", {{"op", "done"}, {"scene", scene}});
    done_ = true;
    return;
  }

  if (driver_.busy() || driver_.held()) {
    driver_.apply(in);
    touched_ = true;
    return;
  }
  if (inGesture_) {
    // The gesture ended last frame: did the game answer it?
    inGesture_ = false;
    fruitless_ = progress_ ? 0 : fruitless_ + 1;
    if (fruitless_ >= kMaxFruitless) {
      fail(std::to_string(kMaxFruitless) + " actions in a row changed nothing");
      return;
    }
  }
  if (engine_.unscaledTime() + 1e-9 < decideAt_) return;

  if (decide()) {
    inGesture_ = true;
    progress_ = false;
    driver_.apply(in);
    touched_ = true;
    return;
  }
  if (engine_.gameTime() - idleSinceGame_ > kIdleGameSeconds ||
      engine_.unscaledTime() - idleSinceReal_ > kIdleRealSeconds)
    fail("nothing armed for " + std::to_string(static_cast<int>(kIdleGameSeconds)) + " s");
}

bool Autoplay::decide() {
  rt::Vec2 p;
  if (engine_.houseSurfaces().dismissPoint(p)) {
    engine_.trace().emit("bot", {{"op", "tap"}, {"target", "house surface"}});
    lastAction_ = "tap house surface";
    driver_.queueTap([p] { return std::optional<rt::Vec2>(p); });
    acted();
    return true;
  }
  // An advert covers everything until its close control shows.
  if (engine_.ads().interstitialVisible()) {
    wait("advert close control");
    return false;
  }
  // A panel someone else left open is closed first, as a player coming back to the game
  // would; not the settings panel the bot opened itself to go home.
  if (!panelWanted_)
    if (rt::Obj close = openPanelClose(engine_.world())) {
      tap(close, "close panel");
      return true;
    }
  switch (shellStep()) {
    case Turn::Acted: return true;
    case Turn::Waiting: return false;
    case Turn::NotMine: break;
  }
  return recipeStep();
}

Autoplay::Turn Autoplay::shellStep() {
  const ShellParts parts = findShellParts(engine_.world());

  // The consent gate holds everything until it is accepted.
  if (rt::Component* gate = parts.gate) {
    rt::Obj button = objectField(*gate, "PolicyButton");
    if (pressable(button)) {
      tap(button, "consent");
      return Turn::Acted;
    }
  }

  if (rt::Component* menu = parts.menu) {
    if (allEaten_) {
      engine_.trace().emit("bot", {{"op", "done"}, {"scene", engine_.activeScene()}});
      done_ = true;
      return Turn::Waiting;
    }
    rt::Obj play = objectField(*menu, "play");
    if (pressable(play)) {
      tap(play, "play");
      return Turn::Acted;
    }
    wait("menu");
    return Turn::Waiting;
  }

  if (rt::Component* sel = parts.selection) {
    // After a pick or Home the screen stays up until the loading screen comes.
    if (leaving_) {
      wait("the loading screen");
      return Turn::Waiting;
    }
    if (!allEaten_) {
      if (const auto* entries = objectListField(*sel, "select")) {
        for (size_t i = 0; i < entries->size(); ++i) {
          rt::Obj entry = (*entries)[i];
          if (!pressable(entry) || eaten_.count(entryScene(entry, -1 - static_cast<int>(i)))) continue;
          tap(entry, "recipe");
          leaving_ = true;
          return Turn::Acted;
        }
      }
      allEaten_ = true;
      engine_.trace().emit("bot", {{"op", "wait"}, {"for", "nothing left to cook; going home"}});
    }
    return goHome();
  }

  if (parts.loading) {
    wait("loading screen");
    return Turn::Waiting;
  }
  return Turn::NotMine;
}

Autoplay::Turn Autoplay::goHome() {
  rt::World& w = engine_.world();
  rt::Component* settings = findComponent(w, "SettingPopup");
  if (!settings) {
    fail("no settings component to go home with");
    return Turn::Waiting;
  }
  rt::Obj panel = objectField(*settings, "SettingPanelPopup");
  if (panel && panel.activeInHierarchy()) {
    if (rt::Obj home = findHomeButton(w, panel)) {
      tap(home, "home");
      leaving_ = true;
      return Turn::Acted;
    }
    fail("the settings panel has no Home button");
    return Turn::Waiting;
  }
  rt::Obj gear = objectField(*settings, "set_btn_main");
  if (pressable(gear)) {
    panelWanted_ = true;
    tap(gear, "settings");
    return Turn::Acted;
  }
  wait("settings button");
  return Turn::Waiting;
}

bool Autoplay::recipeStep() {
  rt::World& w = engine_.world();
  SceneSequencer* seq = findSequencer(w);

  if (seq && seq->eating()) {
    // Points a little apart, so the bite marks spread over the dish.
    const BiteRect& r = seq->biteRect();
    const float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
    const float hx = (r.x1 - r.x0) / 2, hy = (r.y1 - r.y0) / 2;
    const int i = bites_++;
    const float x = cx + hx * 0.6f * (static_cast<float>(i % 5) - 2) / 2;
    const float y = cy + hy * 0.4f * (i % 2 ? 1.0f : -1.0f);
    tapWorld({x, y}, "dish");
    return true;
  }
  if (seq && seq->next && seq->next.activeInHierarchy() && nextPressedIn_ != engine_.activeScene()) {
    if (!pressable(seq->next)) {
      wait("next");
      return false;
    }
    nextPressedIn_ = engine_.activeScene();
    eaten_.insert(engine_.activeScene());
    bites_ = 0;
    tap(seq->next, "next");
    return true;
  }

  const GameManager& gm = GameManager::Instance();
  if (gm.ForPause) {
    wait("pause");
    return false;
  }
  // The lock holds the draggable items only: a chain may leave it set while it waits for a
  // tap on one of its controls.
  if (actOnArmed(!gm.ForDrag, true) || actOnArmed(false, false)) return true;
  wait(gm.ForDrag ? "chain" : "something to be armed");
  return false;
}

bool Autoplay::actOnArmed(bool mayDrag, bool hinted) {
  rt::World& w = engine_.world();
  for (rt::Obj o : w.all()) {
    if (!shapeArmed(o)) continue;
    for (rt::Component* c : o.components()) {
      if (!c->type()) continue;
      const std::string& type = c->type()->name;
      if (isTapControl(type)) {
        // A control without a hint of its own counts as hinted.
        if (hintShows(objectField(*c, "indi")) != hinted) continue;
        tap(o, type);
        return true;
      }
      if (!mayDrag || (type != "dragmain" && type != "knifedrag")) continue;
      if (!hintShows(objectField(*c, "indi1"))) continue;
      // The drop trigger beside it says which tag the item wants to touch.
      std::string tag;
      for (rt::Component* t : o.components()) {
        if (!t->type()) continue;
        if (t->type()->name == "forcol") tag = "plate";
        if (t->type()->name == "meatcol")
          if (const std::string* f = stringField(*t, "forcollision")) tag = *f;
      }
      if (tag.empty()) continue;
      for (rt::Obj target : w.all())
        if (!(target == o) && target.tag() == tag && shapeArmed(target)) {
          drag(o, target);
          return true;
        }
    }
  }
  return false;
}

void Autoplay::tap(rt::Obj o, const std::string& why) {
  engine_.trace().emit("bot", {{"op", "tap"}, {"target", o.path()}, {"as", why}});
  lastAction_ = "tap " + o.path() + " (" + why + ")";
  rt::Engine* e = &engine_;
  driver_.queueTap([e, o] { return pressPoint(*e, o); });
  acted();
}

void Autoplay::tapWorld(rt::Vec2 world, const std::string& what) {
  engine_.trace().emit("bot", {{"op", "tap"}, {"target", what}, {"at", {world.x, world.y}}});
  lastAction_ = "tap " + what;
  const rt::Vec2 screen = engine_.worldToScreen(world);
  driver_.queueTap([screen] { return std::optional<rt::Vec2>(screen); });
  acted();
}

void Autoplay::drag(rt::Obj item, rt::Obj target) {
  engine_.trace().emit("bot", {{"op", "drag"}, {"item", item.path()}, {"to", target.path()}});
  lastAction_ = "drag " + item.path() + " to " + target.path();
  rt::Engine* e = &engine_;
  driver_.queueDrag([e, item] { return pressPoint(*e, item); }, [e, target] { return pressPoint(*e, target); },
                    static_cast<int>(std::lround(kDragSeconds * fps_)));
  acted();
}

void Autoplay::wait(const std::string& what) {
  if (what == waitingFor_) return;
  waitingFor_ = what;
  engine_.trace().emit("bot", {{"op", "wait"}, {"for", what}});
}

void Autoplay::acted() {
  waitingFor_.clear();
  idleSinceGame_ = engine_.gameTime();
  idleSinceReal_ = engine_.unscaledTime();
  decideAt_ = engine_.unscaledTime() + kLookSeconds;
}

void Autoplay::fail(const std::string& why) {
  failure_ = "autoplay: " + why + " (scene " + std::to_string(engine_.activeScene()) + ", waiting for " +
             (waitingFor_.empty() ? "nothing" : waitingFor_) + ", last action: " + lastAction_ + ")";
  engine_.trace().emit("bot", {{"op", "fail"}, {"why", why}});
}

}  // namespace app
