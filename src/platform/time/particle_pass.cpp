// Particle effects on game time. Emission is counted against the game-time window of the
// current play, so the number of particles does not depend on the frame rate; each effect
// draws from its own seeded generator, so a run replays identically.
#include <algorithm>
#include <cmath>

#include "platform/scene/active_walk.h"
#include "platform/time/animation_passes.h"
#include "platform/engine.h"
#include "platform/scene/world.h"

namespace rt {

namespace {

constexpr float kPi = 3.14159265358979f;

float random01(uint32_t& state) {  // xorshift32
  uint32_t x = state ? state : 0x9e3779b9u;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  state = x;
  return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

// No effect keeps more alive than this, whatever its numbers: memory stays bounded.
constexpr size_t kMaxAlive = 10000;

void spawn(ParticleEffect& fx, Vec2 origin, int count) {
  const ParticleConfig& c = fx.cfg;
  count = std::min<int>(count, static_cast<int>(kMaxAlive - std::min(kMaxAlive, fx.live.size())));
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.pos = {origin.x + (random01(fx.rng) - 0.5f) * c.area.x, origin.y + (random01(fx.rng) - 0.5f) * c.area.y};
    const float speed = c.speedMin + (c.speedMax - c.speedMin) * random01(fx.rng);
    const float deg = c.angle + (random01(fx.rng) - 0.5f) * c.spread;
    const float rad = deg * kPi / 180.0f;
    p.vel = {std::cos(rad) * speed, std::sin(rad) * speed};
    p.life = c.lifetime;
    fx.live.push_back(p);
  }
}

Vec2 emitterPosition(World& world, ObjectId id) {
  const Affine m = world.worldMatrix(id);
  return {m.tx, m.ty};
}

// Particles owed by game time [from, to) of a play that began at playedAt.
void emit(World& world, ObjectId id, ParticleEffect& fx, double from, double to) {
  const ParticleConfig& c = fx.cfg;
  const double duration = std::max(0.0f, c.duration);
  double end = to;
  if (!c.loop) end = std::min(to, fx.playedAt + duration);
  int count = 0;
  if (end > from) {
    fx.emitDebt += static_cast<float>((end - from) * std::max(0.0f, c.rate));
    fx.emitDebt = std::min(fx.emitDebt, static_cast<float>(kMaxAlive));
    // A hair of slack so a play of rate * duration particles is not one short from rounding.
    count = static_cast<int>(fx.emitDebt + 1e-4f);
    fx.emitDebt -= static_cast<float>(count);
  }
  // Each new cycle of a looping play starts with the burst again.
  if (c.loop && duration > 0 && c.burst > 0) {
    const double before = std::floor((from - fx.playedAt) / duration);
    const double after = std::floor((to - fx.playedAt) / duration);
    // In doubles, capped before the conversion: only kMaxAlive can come out anyway.
    if (after > before) count += static_cast<int>(std::min((after - before) * c.burst, static_cast<double>(kMaxAlive)));
  }
  if (count > 0) spawn(fx, emitterPosition(world, id), count);
  if (!c.loop && to >= fx.playedAt + duration) fx.playing = false;
}

}  // namespace

void playParticles(Engine& engine, ObjectId id) {
  World& world = engine.world();
  GameObject* go = world.get(id);
  if (!go || !go->particles) return;
  ParticleEffect& fx = *go->particles;
  if (fx.playing) return;  // already emitting: keep the current play
  fx.playing = true;
  fx.playedAt = engine.timeline().now();
  fx.emitDebt = 0;
  if (fx.cfg.burst <= 0) return;
  if (world.activeInHierarchy(id)) spawn(fx, emitterPosition(world, id), fx.cfg.burst);
  else fx.emitDebt = static_cast<float>(fx.cfg.burst);  // comes out once the effect is shown
}

void stopParticles(Engine& engine, ObjectId id) {
  GameObject* go = engine.world().get(id);
  if (!go || !go->particles) return;
  go->particles->playing = false;  // live particles live out their life
  go->particles->emitDebt = 0;
}

void stepParticles(Engine& engine, double gameDt) {
  if (!(gameDt > 0)) return;
  World& world = engine.world();
  const double now = engine.timeline().now();
  const float dt = static_cast<float>(gameDt);
  forEachActive(world, [&](ObjectId id, GameObject& go) {
    if (!go.particles) return;
    ParticleEffect& fx = *go.particles;

    const float gravity = fx.cfg.gravity;
    for (Particle& p : fx.live) {
      p.age += dt;
      p.vel.y -= gravity * dt;
      p.pos = p.pos + p.vel * dt;
      p.rot += p.spin * dt;
    }
    std::erase_if(fx.live, [](const Particle& p) { return p.age >= p.life; });

    if (fx.playing) emit(world, id, fx, std::max(now - gameDt, fx.playedAt), now);
  });
}

}  // namespace rt
