// The per-frame animator pass: every enabled animator of an active object is sampled at the
// current game time. A pose depends only on when its clip started, never on the frame rate.
#include <algorithm>
#include <cmath>

#include "platform/scene/active_walk.h"
#include "platform/time/animation_passes.h"

namespace rt {

namespace {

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

}  // namespace

void sampleAnimator(GameObject& go, double now) {
  captureAnimatorPose(go);
  if (const AnimClip* clip = currentClip(*go.animator)) samplePose(go, *clip, now - go.animator->startedAt);
}

void stepAnimators(World& world) {
  const double now = world.timeline().now();
  for (ObjectId id : world.holding(World::Holding::Animator))
    if (GameObject* go = world.get(id); go && go->animator && go->animator->enabled && world.activeInHierarchy(id))
      sampleAnimator(*go, now);
}

}  // namespace rt
