// Tween service: move (all axes, x, y, local), rotate z, uniform scale, sprite colour, each
// with an optional start delay and a completion callback, all on game time with one default
// ease-out. Tweens run on hidden objects; a destroyed object's tweens end silently; a killed
// tween fires no callback.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ids.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/timeline.h"

namespace rt {

class World;
class Component;
class TweenService;

struct TweenId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool isNone() const { return generation == 0; }
};

// Returned by every start call; set a delay or a callback before the frame ends.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenService* s, TweenId id) : service_(s), id_(id) {}
  TweenHandle& delay(double seconds);
  // The callback runs at the completion instant unless the tween was killed, its object
  // destroyed, or `owner` (when given) is gone by then.
  TweenHandle& onComplete(const Component* owner, std::function<void()> fn);
  TweenId id() const { return id_; }

 private:
  TweenService* service_ = nullptr;
  TweenId id_;
};

// The one easing every tween uses.
float easeOut(float t);

class TweenService {
 public:
  TweenService(World& world, Timeline& timeline);

  TweenHandle move(Obj o, Vec3 to, double seconds);
  TweenHandle moveX(Obj o, float x, double seconds);
  TweenHandle moveY(Obj o, float y, double seconds);
  TweenHandle moveLocal(Obj o, Vec3 to, double seconds);
  TweenHandle rotate(Obj o, float zDeg, double seconds);
  TweenHandle scale(Obj o, float s, double seconds);
  TweenHandle color(Obj o, Color to, double seconds);
  // A timer of t seconds: a uniform scale tween to 1 (on an object whose scale is 1).
  TweenHandle timer(Obj o, double seconds) { return scale(o, 1.0f, seconds); }

  void kill(Obj o);   // no callbacks fire
  void killAll();
  size_t activeCount() const;

  // Bring every running tween's value to game time t (the timeline calls this before each due
  // item, and the engine once at the end of the game-time step).
  void applyAt(double t);

 private:
  friend class TweenHandle;
  enum class Prop : uint8_t { Move, MoveX, MoveY, MoveLocal, Rotate, Scale, Color };
  struct Tween {
    ObjectId target;
    Prop prop;
    bool started = false;  // from-value captured
    bool live = false;
    uint32_t generation = 1;
    double start = 0, duration = 0;
    float from[4] = {0, 0, 0, 0};
    float to[4] = {0, 0, 0, 0};
    EventId done;
    ComponentId owner;
    std::function<void()> callback;
  };
  TweenHandle start(Obj o, Prop p, const float* to, double seconds);
  void complete(uint32_t index);
  void capture(Tween& tw);
  void write(Tween& tw, float k);

  World& world_;
  Timeline& timeline_;
  std::vector<Tween> tweens_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;  // indices of live tweens, compacted lazily
};

}  // namespace rt
