// Animator verbs. A clip is sampled from game time (now - startedAt) by the per-frame pass,
// never accumulated, so a pose depends only on when the clip was started. Clip events are
// timeline events, scheduled one cycle at a time under the object's animator key: disabling
// or resetting cancels them, and a stale one (object gone, replayed) finds a different play
// serial and does nothing.
#include "platform/scene/parts/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/world.h"

namespace rt {

namespace {

// Owner key of an object's clip events. Generations leave bit 31 of a packed id clear, so
// the tag keeps these apart from component owner keys. Every change of play serial cancels
// the events of the old one, so the key needs no serial.
uint64_t eventKey(ObjectId id) { return packId(id) | (uint64_t{1} << 31); }

// The animator still plays the run that scheduled an event.
GameObject* stillPlaying(World& world, ObjectId id, uint64_t serial) {
  GameObject* go = world.get(id);
  if (!go || !go->animator || !go->animator->enabled || go->animator->playSerial != serial) return nullptr;
  return go;
}

// Schedule one cycle of the clip's events from `cycleStart`; a looping clip also schedules the
// next cycle at its end, so a long run never has more than one cycle queued.
void scheduleCycle(World& world, ObjectId id, uint64_t serial, double cycleStart) {
  GameObject* go = stillPlaying(world, id, serial);
  if (!go) return;
  const AnimClip* clip = currentClip(*go->animator);
  if (!clip) return;
  const double length = std::max(0.0f, clip->length);
  const uint64_t key = eventKey(id);
  Timeline& tl = world.timeline();
  for (const AnimEvent& e : clip->events) {
    const double at = cycleStart + std::clamp(static_cast<double>(e.t), 0.0, length);
    tl.scheduleAt(at, key, [&world, id, serial, method = e.method] {
      GameObject* g = stillPlaying(world, id, serial);
      if (!g || !world.activeInHierarchy(id)) return;
      world.sendMessage(world.handle(id), method);
    });
  }
  // A loop shorter than this would schedule itself forever at one instant (the loader turns
  // such clips away; code may still set one).
  constexpr double kMinLoop = 1e-3;
  if (clip->loop && length >= kMinLoop && !clip->events.empty())
    tl.scheduleAt(cycleStart + length, key,
                  [&world, id, serial, next = cycleStart + length] { scheduleCycle(world, id, serial, next); });
}

// A fresh run of the clip from now: new serial (old events go stale) and, when enabled, its
// events scheduled.
void restart(World& world, ObjectId id, Animator& a) {
  world.timeline().cancelOwner(eventKey(id));
  a.startedAt = world.timeline().now();
  ++a.playSerial;
  if (a.enabled) scheduleCycle(world, id, a.playSerial, a.startedAt);
}

}  // namespace

const AnimClip* currentClip(const Animator& a) {
  if (a.clip < 0 || a.clip >= static_cast<int>(a.clips.size())) return nullptr;
  return &a.clips[static_cast<size_t>(a.clip)];
}

void captureAnimatorPose(GameObject& go) {
  Animator& a = *go.animator;
  if (a.initialCaptured) return;
  a.initial.pos = go.localPos;
  a.initial.rot = go.localRot;
  a.initial.scale = go.localScale;
  if (go.sprite) {
    a.initial.image = go.sprite->image;
    a.initial.color = go.sprite->color;
  } else if (go.ui) {
    a.initial.image = go.ui->image;
    a.initial.color = go.ui->color;
  }
  a.initialCaptured = true;
}

void setAnimatorEnabled(World& world, ObjectId id, bool on) {
  GameObject* go = world.get(id);
  if (!go || !go->animator) return;
  Animator& a = *go->animator;
  captureAnimatorPose(*go);
  if (on == a.enabled) return;
  if (on) {
    a.enabled = true;
    restart(world, id, a);
  } else {
    // Stops where it is: the pose stays, pending events go.
    world.timeline().cancelOwner(eventKey(id));
    a.enabled = false;
  }
}

void resetAnimator(World& world, ObjectId id) {
  GameObject* go = world.get(id);
  if (!go || !go->animator) return;
  Animator& a = *go->animator;
  captureAnimatorPose(*go);
  go->localPos = a.initial.pos;
  go->localRot = a.initial.rot;
  go->localScale = a.initial.scale;
  if (go->sprite) {
    go->sprite->image = a.initial.image;
    go->sprite->color = a.initial.color;
  } else if (go->ui) {
    go->ui->image = a.initial.image;
    go->ui->color = a.initial.color;
  }
  restart(world, id, a);
}

// The animator verbs of an object handle.

Animator* Obj::animator() const {
  GameObject* g = world_ ? world_->get(id_) : nullptr;
  return g && g->animator ? &*g->animator : nullptr;
}

void Obj::setAnimatorEnabled(bool on) const {
  if (animator()) rt::setAnimatorEnabled(*world_, id_, on);
}

void Obj::resetAnimator() const {
  if (animator()) rt::resetAnimator(*world_, id_);
}

}  // namespace rt
