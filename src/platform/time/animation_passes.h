// Game-time stepping of animators and particle effects (called from the engine's frame).
#pragma once
#include "platform/base/ids.h"

namespace rt {

class Engine;
struct GameObject;

// Sample every enabled animator of an active object at the current game time; clip events are
// scheduled on the timeline so they fire at their exact instants.
void stepAnimators(Engine& engine);
void setAnimatorEnabled(Engine& engine, ObjectId id, bool on);
void resetAnimator(Engine& engine, ObjectId id);
// Remember the object's pose as the one reset goes back to, unless one is remembered already.
void captureAnimatorPose(GameObject& go);

// Advance every particle effect by `gameDt` seconds of game time.
void stepParticles(Engine& engine, double gameDt);
void playParticles(Engine& engine, ObjectId id);
void stopParticles(Engine& engine, ObjectId id);

}  // namespace rt
