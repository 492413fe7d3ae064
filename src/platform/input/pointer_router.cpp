#include "platform/input/pointer_router.h"

#include <tuple>

#include "platform/input/ui_hits.h"
#include "platform/scene/parts/camera.h"
#include "platform/scene/world.h"

namespace rt {

namespace {
// Whether some component of the object answers pointer events.
bool answersPointer(World& world, Obj o) {
  for (Component* c : world.components(o))
    if (c->wantsPointer()) return true;
  return false;
}

// Topmost pointer-answering shape under a world point: by sprite layer, then order, then later in
// scene order; objects without a sprite lie under every object with one. Only an object with
// components can answer, so only those are looked at.
ObjectId shapeAt(World& world, Vec2 p, std::vector<Vec2>& outline) {
  ObjectId best;
  std::tuple<int, int, int, size_t> bestKey{};
  const std::vector<ObjectId>& held = world.holding(World::Holding::Components);
  for (size_t seq = 0; seq < held.size(); ++seq) {
    const ObjectId id = held[seq];
    const GameObject* g = world.get(id);
    if (!g || !g->shape || !g->shape->enabled || g->destroyPending || !world.activeInHierarchy(id)) continue;
    outline.clear();
    appendShapeOutline(*g->shape, world.worldMatrix(id), outline);
    if (!outlineContains(outline, p)) continue;
    if (!answersPointer(world, world.handle(id))) continue;
    std::tuple<int, int, int, size_t> key{g->sprite ? 1 : 0, g->sprite ? layerRank(g->sprite->layer) : 0,
                                          g->sprite ? g->sprite->order : 0, seq};
    if (best.isNone() || key > bestKey) {
      best = id;
      bestKey = key;
    }
  }
  return best;
}

}  // namespace

void PointerRouter::route(World& w, const InputFrame& input) {
  const Vec2 screen = input.pointer;

  // Hover: enter and exit follow the topmost answering shape under the pointer, before any press
  // there, so a shape is entered before it is pressed.
  const ObjectId over = shapeAt(w, screenToWorld(mainCameraView(w), screen), outline_);
  if (!(over == hovered_)) {
    const ObjectId old = hovered_;
    hovered_ = over;
    if (w.get(old)) tellComponents(w, old, [](Component& c) { c.onPointerExit(); });
    if (!over.isNone()) tellComponents(w, over, [](Component& c) { c.onPointerEnter(); });
  }

  if (input.pointerDown) {
    pressed_ = {};
    uiPressed_ = {};
    if (pressAbove_ && pressAbove_(screen)) {
      // The advert and rate surfaces lie above everything; nothing under them sees the press.
    } else if (Obj ui = uiAt(w, screen)) {
      uiPressed_ = ui.id();
      uiSelection_ = ui.id();
    } else {
      uiSelection_ = {};
      pressed_ = shapeAt(w, screenToWorld(mainCameraView(w), screen), outline_);
      if (!pressed_.isNone()) tellComponents(w, pressed_, [](Component& c) { c.onPointerDown(); });
    }
  } else if (input.pointerHeld && !input.pointerUp && w.get(pressed_)) {
    tellComponents(w, pressed_, [](Component& c) { c.onPointerDrag(); });
  }

  if (input.pointerUp) {
    if (!uiPressed_.isNone()) {
      const ObjectId was = uiPressed_;
      uiPressed_ = {};
      Obj o = w.handle(was);
      Button* b = o.button();
      if (b && b->interactable && uiAt(w, screen) == o) {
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

void PointerRouter::dropGoneSelection(const World& world) {
  if (!world.get(uiSelection_)) uiSelection_ = {};
}

}  // namespace rt
