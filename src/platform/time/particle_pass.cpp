// Particle effects on game time. Emission is counted against the game-time window of the
// current play, so the number of particles does not depend on the frame rate; each effect
// is advanced here, once a frame; playing and stopping are the part's own verbs.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/scene_rules.h"
#include "platform/scene/world.h"
#include "platform/time/animation_passes.h"

namespace rt {

namespace {

constexpr size_t kMaxLive = rules::kMaxParticles;

// Particles owed by game time [from, to) of a play that began at playedAt.
void emit(World& world, ObjectId id, ParticleEffect& fx, double from, double to, size_t& total) {
  const ParticleConfig& c = fx.cfg;
  const double duration = std::max(0.0f, c.duration);
  double end = to;
  if (!c.loop) end = std::min(to, fx.playedAt + duration);
  int count = 0;
  if (end > from) {
    fx.emitDebt += static_cast<float>((end - from) * std::max(0.0f, c.rate));
    fx.emitDebt = std::min(fx.emitDebt, static_cast<float>(kMaxLive));
    // A hair of slack so a play of rate * duration particles is not one short from rounding.
    count = static_cast<int>(fx.emitDebt + 1e-4f);
    fx.emitDebt -= static_cast<float>(count);
  }
  // Each new cycle of a looping play starts with the burst again.
  if (c.loop && duration > 0 && c.burst > 0) {
    const double before = std::floor((from - fx.playedAt) / duration);
    const double after = std::floor((to - fx.playedAt) / duration);
    // In doubles, capped before the conversion: only kMaxLive can come out anyway.
    if (after > before) count += static_cast<int>(std::min((after - before) * c.burst, static_cast<double>(kMaxLive)));
  }
  if (count > 0) spawnParticles(fx, particleOrigin(world, id), count, total);
  if (!c.loop && to >= fx.playedAt + duration) fx.playing = false;
}

}  // namespace

namespace {

void age(ParticleEffect& fx, float dt) {
  const float gravity = fx.cfg.gravity;
  for (Particle& p : fx.live) {
    p.age += dt;
    p.vel.y -= gravity * dt;
    p.pos = p.pos + p.vel * dt;
    p.rot += p.spin * dt;
  }
  std::erase_if(fx.live, [](const Particle& p) { return p.age >= p.life; });
}

struct Found {
  ObjectId id;
  GameObject* go;
};

// The animators of active objects sampled, every active effect aged and every particle in
// the scene counted (the scene's cap counts hidden ones too), then emission in scene order once
// room freed anywhere counts. Only the objects holding an animator or an effect are read; the
// lists are kept between frames, so a steady frame allocates nothing.
void step(World& world, double gameDt, bool animators, bool particles) {
  thread_local std::vector<Found> animated, emitting;
  animated.clear();
  emitting.clear();
  const bool aging = particles && gameDt > 0;
  const float dt = static_cast<float>(gameDt);
  size_t total = 0;
  if (animators)
    for (ObjectId id : world.holding(World::Holding::Animator)) {
      GameObject* go = world.get(id);
      if (go && go->animator && go->animator->enabled && world.activeInHierarchy(id)) animated.push_back({id, go});
    }
  if (aging)
    for (ObjectId id : world.holding(World::Holding::Particles)) {
      GameObject* go = world.get(id);
      if (!go || !go->particles) continue;
      if (world.activeInHierarchy(id)) {
        age(*go->particles, dt);
        if (go->particles->playing) emitting.push_back({id, go});
      }
      total += go->particles->live.size();
    }
  const double now = world.timeline().now();
  for (const Found& f : animated) sampleAnimator(*f.go, now);
  for (const Found& f : emitting)
    emit(world, f.id, *f.go->particles, std::max(now - gameDt, f.go->particles->playedAt), now, total);
}

}  // namespace

void stepParticles(World& world, double gameDt) { step(world, gameDt, false, true); }

void stepAnimation(World& world, double gameDt) { step(world, gameDt, true, true); }

}  // namespace rt
