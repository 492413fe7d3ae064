// Animators: a clip is sampled from game time (now - startedAt), never accumulated per frame, so
// a pose depends only on when the clip was started and the frame rate cannot change it. Clip
// events are timeline events, scheduled one cycle at a time under a key made of the object and
// its play serial: disabling or resetting cancels them, and a stale one (object gone, replayed)
// finds a different serial and does nothing.
#include <algorithm>
#include <cmath>

#include "platform/scene/active_walk.h"
#include "platform/time/animation_passes.h"
#include "platform/engine.h"
#include "platform/scene/world.h"

namespace rt {

namespace {

// Keys of animator events; the top bit keeps them apart from component owner keys.
uint64_t eventKey(ObjectId id, uint64_t playSerial) {
  return (uint64_t{1} << 63) | ((static_cast<uint64_t>(id.index) & 0x7ffff) << 44) |
         ((static_cast<uint64_t>(id.generation) & 0xfffff) << 24) | (playSerial & 0xffffff);
}

const AnimClip* currentClip(const Animator& a) {
  if (a.clip < 0 || a.clip >= static_cast<int>(a.clips.size())) return nullptr;
  return &a.clips[static_cast<size_t>(a.clip)];
}

// The animator still plays the run that scheduled an event.
GameObject* stillPlaying(World& world, ObjectId id, uint64_t serial) {
  GameObject* go = world.get(id);
  if (!go || !go->animator || !go->animator->enabled || go->animator->playSerial != serial) return nullptr;
  return go;
}

// Schedule one cycle of the clip's events from `cycleStart`; a looping clip also schedules the
// next cycle at its end, so a long run never has more than one cycle queued.
void scheduleCycle(Engine& engine, ObjectId id, uint64_t serial, double cycleStart) {
  GameObject* go = stillPlaying(engine.world(), id, serial);
  if (!go) return;
  const AnimClip* clip = currentClip(*go->animator);
  if (!clip) return;
  const double length = std::max(0.0f, clip->length);
  const uint64_t key = eventKey(id, serial);
  Timeline& tl = engine.timeline();
  for (const AnimEvent& e : clip->events) {
    const double at = cycleStart + std::clamp(static_cast<double>(e.t), 0.0, length);
    tl.scheduleAt(at, key, [&engine, id, serial, method = e.method] {
      GameObject* g = stillPlaying(engine.world(), id, serial);
      if (!g || !engine.world().activeInHierarchy(id)) return;
      engine.world().sendMessage(engine.world().handle(id), method);
    });
  }
  // A loop shorter than this would schedule itself forever at one instant (the loader turns
  // such clips away; code may still set one).
  constexpr double kMinLoop = 1e-3;
  if (clip->loop && length >= kMinLoop && !clip->events.empty())
    tl.scheduleAt(cycleStart + length, key,
                  [&engine, id, serial, next = cycleStart + length] { scheduleCycle(engine, id, serial, next); });
}

// Linear between keys, held before the first and after the last.
void sampleKeys(const std::vector<AnimKey>& keys, float t, float* out, int n) {
  if (t <= keys.front().t) {
    std::copy(keys.front().v, keys.front().v + n, out);
    return;
  }
  if (t >= keys.back().t) {
    std::copy(keys.back().v, keys.back().v + n, out);
    return;
  }
  size_t i = 1;
  while (keys[i].t < t) ++i;
  const AnimKey& a = keys[i - 1];
  const AnimKey& b = keys[i];
  const float span = b.t - a.t;
  const float k = span > 0 ? (t - a.t) / span : 1.0f;
  for (int c = 0; c < n; ++c) out[c] = lerp(a.v[c], b.v[c], k);
}

void samplePose(GameObject& go, const AnimClip& clip, double elapsed) {
  const double length = std::max(0.0f, clip.length);
  double ct = 0;
  if (length > 0) ct = clip.loop ? std::fmod(std::max(0.0, elapsed), length) : std::clamp(elapsed, 0.0, length);
  const float t = static_cast<float>(ct);

  if (!clip.frames.empty()) {
    const size_t n = clip.frames.size();
    double f = 0;
    if (clip.fps > 0) f = ct * clip.fps;
    else if (length > 0) f = ct / length * static_cast<double>(n);
    // Clamped before the conversion, so no frame rate or length can overflow the index.
    const size_t index = static_cast<size_t>(std::clamp(std::floor(f), 0.0, static_cast<double>(n - 1)));
    if (go.sprite) go.sprite->image = clip.frames[index];
    else if (go.ui) go.ui->image = clip.frames[index];
  }
  float v[4];
  if (!clip.position.empty()) {
    sampleKeys(clip.position, t, v, 3);
    go.localPos = {v[0], v[1], v[2]};
  }
  if (!clip.rotation.empty()) {
    sampleKeys(clip.rotation, t, v, 1);
    go.localRot = v[0];
  }
  if (!clip.scale.empty()) {
    sampleKeys(clip.scale, t, v, 1);
    go.localScale = {v[0], v[0], v[0]};
  }
  if (!clip.color.empty()) {
    sampleKeys(clip.color, t, v, 4);
    const Color c{v[0], v[1], v[2], v[3]};
    if (go.sprite) go.sprite->color = c;
    else if (go.ui) go.ui->color = c;
  }
}

// A fresh run of the clip from now: new serial (old events go stale) and, when enabled, its
// events scheduled.
void restart(Engine& engine, ObjectId id, Animator& a) {
  engine.timeline().cancelOwner(eventKey(id, a.playSerial));
  a.startedAt = engine.timeline().now();
  ++a.playSerial;
  if (a.enabled) scheduleCycle(engine, id, a.playSerial, a.startedAt);
}

}  // namespace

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

void stepAnimators(Engine& engine) {
  const double now = engine.timeline().now();
  forEachActive(engine.world(), [now](ObjectId, GameObject& go) {
    if (!go.animator || !go.animator->enabled) return;
    captureAnimatorPose(go);
    if (const AnimClip* clip = currentClip(*go.animator)) samplePose(go, *clip, now - go.animator->startedAt);
  });
}

void setAnimatorEnabled(Engine& engine, ObjectId id, bool on) {
  GameObject* go = engine.world().get(id);
  if (!go || !go->animator) return;
  Animator& a = *go->animator;
  captureAnimatorPose(*go);
  if (on == a.enabled) return;
  if (on) {
    a.enabled = true;
    restart(engine, id, a);
  } else {
    // Stops where it is: the pose stays, pending events go.
    engine.timeline().cancelOwner(eventKey(id, a.playSerial));
    a.enabled = false;
  }
}

void resetAnimator(Engine& engine, ObjectId id) {
  GameObject* go = engine.world().get(id);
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
  restart(engine, id, a);
}

}  // namespace rt
