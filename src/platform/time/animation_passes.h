// The per-frame game-time passes over animators and particle effects (run from the engine's
// frame, after tweens and timeline events). Their verbs (enable, reset, play, stop) live with
// their parts in scene/parts/.
#pragma once

namespace rt {

class World;
struct GameObject;

// Sample every enabled animator of an active object at the current game time.
void stepAnimators(World& world);
// Advance every particle effect of an active object by `gameDt` seconds of game time.
void stepParticles(World& world, double gameDt);
// One object's enabled animator at game time `now`.
void sampleAnimator(GameObject& go, double now);
// Both, from one walk over the scene (animators first, as the two calls in that order).
void stepAnimation(World& world, double gameDt);

}  // namespace rt
