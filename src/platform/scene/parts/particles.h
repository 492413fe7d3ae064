// Particle effect part: an emitter simulated on game time and drawn with the world sprites.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/ids.h"
#include "platform/base/math.h"

namespace rt {

class World;


struct ParticleConfig {
  std::string image = "particle_dot";
  float rate = 20;           // particles per second while playing
  int burst = 0;             // emitted at once on play
  float duration = 1;        // emission time of one play; looping repeats it
  bool loop = true;
  float lifetime = 1;        // seconds
  float speedMin = 0.5f, speedMax = 1.5f;  // world units per second
  float angle = 90;          // emission direction, degrees (90 = up)
  float spread = 360;        // full cone, degrees
  float gravity = 0;         // world units per second squared, downwards
  float sizeStart = 0.2f, sizeEnd = 0.05f;  // world units
  Color colorStart, colorEnd{1, 1, 1, 0};
  Vec2 area;                 // emission box around the emitter
  std::string layer = "Default";
  int order = 50;
  bool playOnAwake = false;
};

struct Particle {
  Vec2 pos, vel;
  float age = 0, life = 1, rot = 0, spin = 0;
};

struct ParticleEffect {
  ParticleConfig cfg;
  std::vector<Particle> live;
  bool playing = false;
  double playedAt = 0;
  float emitDebt = 0;
  uint32_t rng = 12345;
};

// Start emitting (a burst at once if it has one); an effect already playing keeps its play.
void playParticles(World& world, ObjectId id);
// Stop emitting; live particles live out their life.
void stopParticles(World& world, ObjectId id);
// Particles alive in the whole scene.
size_t liveParticles(World& world);
// Add up to `count` particles at `origin`, never more than either cap alive; `total`, the
// scene's live count, is kept up to date.
void spawnParticles(ParticleEffect& fx, Vec2 origin, int count, size_t& total);
// Where an object's particles are born: its world position.
Vec2 particleOrigin(const World& world, ObjectId id);

}  // namespace rt
