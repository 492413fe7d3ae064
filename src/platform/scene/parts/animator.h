// Frame / keyframe animator part: clips that drive an object's sprite frames and local
// transform on game time, with events that call a named method on the object's components.
#pragma once
#include <string>
#include <vector>

#include "platform/base/ids.h"
#include "platform/base/math.h"

namespace rt {

class World;
struct GameObject;

struct AnimKey {
  float t = 0;
  float v[4] = {0, 0, 0, 0};  // position: x,y,z; rotation: z; scale: s; alpha: a; colour: r,g,b,a
};

struct AnimEvent {
  float t = 0;
  std::string method;  // called by name on the animated object's components
};

struct AnimClip {
  std::string name;
  float length = 1;
  bool loop = true;
  float fps = 0;                      // sprite frames per second (0 = spread over length)
  std::vector<std::string> frames;    // sprite frames
  std::vector<AnimKey> position;      // local position keys
  std::vector<AnimKey> rotation;      // local rotation z keys
  std::vector<AnimKey> scale;         // uniform local scale keys
  std::vector<AnimKey> color;         // sprite colour keys (r,g,b,a)
  std::vector<AnimEvent> events;
};

struct Animator {
  std::vector<AnimClip> clips;
  int clip = 0;            // the clip that plays while enabled
  bool enabled = false;
  double startedAt = 0;    // game time at which the current play began
  uint64_t playSerial = 0; // bumped on every enable / reset, so stale clip events are ignored
  // Pose the animator found when the scene loaded, restored by reset.
  struct Pose { Vec3 pos; float rot = 0; Vec3 scale{1, 1, 1}; std::string image; Color color; };
  Pose initial;
  bool initialCaptured = false;
};

// The clip that plays while enabled, or none.
const AnimClip* currentClip(const Animator& a);

// Switch the object's animator on (a fresh run of its clip from now) or off (it stops where it
// is; pending clip events go).
void setAnimatorEnabled(World& world, ObjectId id, bool on);
// Back to the pose it had before it first played, and a fresh run from now.
void resetAnimator(World& world, ObjectId id);
// Remember the object's pose as the one reset goes back to, unless one is remembered already.
void captureAnimatorPose(GameObject& go);

}  // namespace rt
