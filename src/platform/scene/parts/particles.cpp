// Particle effect verbs. Each effect draws from its own seeded generator, so a run replays
// identically.
#include "platform/scene/parts/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/base/scene_rules.h"
#include "platform/scene/world.h"

namespace rt {

namespace {

constexpr float kPi = 3.14159265358979f;

float random01(uint32_t& state) {  // xorshift32
  // Zero would map to itself under the shifts and yield zeros forever, so a non-zero constant
  // replaces it.
  uint32_t x = state ? state : 0x9e3779b9u;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  state = x;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
  return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

}  // namespace

size_t liveParticles(World& world) {
  size_t n = 0;
  for (ObjectId id : world.holding(World::Holding::Particles))
    if (const GameObject* g = world.get(id); g && g->particles) n += g->particles->live.size();
  return n;
}

void spawnParticles(ParticleEffect& fx, Vec2 origin, int count, size_t& total) {
  const ParticleConfig& c = fx.cfg;
  constexpr size_t kCap = rules::kMaxParticles, kSceneCap = rules::kMaxSceneParticles;
  // The inner min keeps the unsigned subtraction from wrapping when a count is already past its
  // cap: the room is then 0. The tighter of the two caps wins.
  const size_t room = std::min(kCap - std::min(kCap, fx.live.size()), kSceneCap - std::min(kSceneCap, total));
  count = std::min<int>(count, static_cast<int>(room));
  if (count <= 0) return;
  total += static_cast<size_t>(count);
  for (int i = 0; i < count; ++i) {
    Particle p;
    // Each particle takes four draws in a fixed order: x, y, speed, angle. Reordering them, or
    // adding one, changes what a given seed replays.
    p.pos = {origin.x + (random01(fx.rng) - 0.5f) * c.area.x, origin.y + (random01(fx.rng) - 0.5f) * c.area.y};
    const float speed = c.speedMin + (c.speedMax - c.speedMin) * random01(fx.rng);
    // Spread is the full cone, half to each side: angle 90 with spread 60 gives 60 to 120 degrees.
    const float deg = c.angle + (random01(fx.rng) - 0.5f) * c.spread;
    const float rad = deg * kPi / 180.0f;
    p.vel = {std::cos(rad) * speed, std::sin(rad) * speed};
    p.life = c.lifetime;
    fx.live.push_back(p);
  }
}

Vec2 particleOrigin(const World& world, ObjectId id) {
  const Affine m = world.worldMatrix(id);
  return {m.tx, m.ty};
}

void playParticles(World& world, ObjectId id) {
  GameObject* go = world.get(id);
  if (!go || !go->particles) return;
  ParticleEffect& fx = *go->particles;
  if (fx.playing) return;  // already emitting: keep the current play
  fx.playing = true;
  fx.playedAt = world.timeline().now();
  fx.emitDebt = 0;
  if (fx.cfg.burst <= 0) return;
  // Counted afresh so that the burst respects the scene cap as well as the effect's own.
  size_t total = liveParticles(world);
  // A hidden effect spawns nothing now: a burst of 12 is held as an emitDebt of 12 instead.
  if (world.activeInHierarchy(id)) spawnParticles(fx, particleOrigin(world, id), fx.cfg.burst, total);
  else fx.emitDebt = static_cast<float>(fx.cfg.burst);  // comes out once the effect is shown
}

void stopParticles(World& world, ObjectId id) {
  GameObject* go = world.get(id);
  if (!go || !go->particles) return;
  go->particles->playing = false;  // live particles live out their life
  // Also drops a burst still held back from a play that began while hidden.
  go->particles->emitDebt = 0;
}

// The particle verbs of an object handle.

ParticleEffect* Obj::particles() const {
  GameObject* g = world_ ? world_->get(id_) : nullptr;
  return g && g->particles ? &*g->particles : nullptr;
}

void Obj::playParticles() const {
  if (particles()) rt::playParticles(*world_, id_);
}

void Obj::stopParticles() const {
  if (particles()) rt::stopParticles(*world_, id_);
}

}  // namespace rt
