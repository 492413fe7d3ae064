// Tween service: move (all axes, x, y, local), rotate z, uniform scale, sprite colour, each
// with an optional start delay and a completion callback, all on game time with one default
// ease-out. Tweens run on hidden objects; a destroyed object's tweens end silently; a killed
// tween fires no callback.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/ids.h"
#include "platform/base/large_pages.h"
#include "platform/base/math.h"
#include "platform/base/slot_pool.h"
#include "platform/base/timeline.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace rt {

class World;
class Component;
struct GameObject;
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

class TweenService final : private World::Lag, private Timeline::LookAhead {
 public:
  // Registers with the world, so a destroyed object takes its tweens along.
  TweenService(World& world, Timeline& timeline);
  ~TweenService();
  TweenService(const TweenService&) = delete;
  TweenService& operator=(const TweenService&) = delete;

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

  // Bring every running tween's value to game time t (the engine calls this once at the end of
  // the game-time step; it also ends any lag left by atInstant).
  void applyAt(double t);
  // The timeline is about to run an item due at t: every tween value anyone looks at from now
  // on is the one at t. Objects are brought to t when they are looked up (or when a tween of
  // theirs starts or ends), not all of them at every instant.
  void atInstant(double t);

 private:
  friend class TweenHandle;
  enum class Prop : uint8_t { Move, MoveX, MoveY, MoveLocal, Rotate, Scale, Color };
  static constexpr uint32_t kNoRun = 0xffffffffu;
  // What applyAt touches. A later tween on the same value must write last, so each object's
  // runs keep their start order; across objects the array is kept sorted by object (see
  // reorder) so a frame's pass meets the objects in the order they lie in memory.
  // One cache line each.
  struct alignas(64) Run {
    ObjectId target;
    uint32_t slot = kNoRun;  // kNoRun = ended, dropped at the next squeeze
    Prop prop = Prop::Move;
    bool started = false;    // from-value captured
    bool coupled = false;    // counted in coupled_
    double start = 0;        // instant it starts moving (after its delay)
    double invDuration = 0;  // 0 for zero duration
    float from[4] = {0, 0, 0, 0};
    float to[4] = {0, 0, 0, 0};
  };
  static_assert(sizeof(Run) == 64);
  // The rest of a tween, addressed by TweenId.
  struct Slot {
    uint32_t run = kNoRun;   // index into runs_ while live
    bool hasOwner = false;
    uint64_t serial = 0;     // start order
    double created = 0, duration = 0;
    EventId done;
    ComponentId owner;
    std::function<void()> callback;
  };
  // An object's live tweens (slots_ indices) in start order. Nearly every object has one or
  // two, so they sit in the target itself; a longer list moves whole to the heap.
  class TweenList {
   public:
    const uint32_t* begin() const { return count_ <= kInline ? inline_ : spill_.data(); }
    const uint32_t* end() const { return begin() + count_; }
    bool empty() const { return count_ == 0; }
    void clear() {
      count_ = 0;
      spill_.clear();
    }
    void push_back(uint32_t v) {
      if (count_ < kInline) {
        inline_[count_++] = v;
        return;
      }
      if (count_ == kInline) spill_.assign(inline_, inline_ + kInline);
      spill_.push_back(v);
      ++count_;
    }
    void erase(uint32_t v) {  // keeps the order
      if (count_ > kInline) {
        std::erase(spill_, v);
        count_ = static_cast<uint32_t>(spill_.size());
        if (count_ <= kInline) {
          std::copy(spill_.begin(), spill_.end(), inline_);
          spill_.clear();
        }
        return;
      }
      uint32_t w = 0;
      for (uint32_t i = 0; i < count_; ++i)
        if (inline_[i] != v) inline_[w++] = inline_[i];
      count_ = w;
    }

   private:
    static constexpr uint32_t kInline = 6;
    uint32_t count_ = 0;
    uint32_t inline_[kInline] = {};
    std::vector<uint32_t> spill_;  // the whole list while it is longer than kInline
  };
  // Per object slot: its live tweens, and the lag instant it was last brought to.
  // One cache line each.
  struct alignas(64) Target {
    uint32_t generation = 0;
    uint64_t synced = 0;
    TweenList tweens;
  };
  TweenHandle start(Obj o, Prop p, const float* to, double seconds);
  TweenHandle startVec(Obj o, Prop p, Vec3 to, double seconds);
  Slot* slot(TweenId id);
  void setDelay(TweenId id, double seconds);
  void setCallback(TweenId id, const Component* owner, std::function<void()> fn);
  void complete(uint32_t slot, uint32_t generation);
  void release(uint32_t slot);  // ends the tween without callback
  void step(Run& r, GameObject& go, double t);
  void capture(Run& r, GameObject& go);
  void write(const Run& r, GameObject& go, float k);
  Target* target(ObjectId id);
  void catchUp(ObjectId id) override;  // the object's own tweens to the lag instant, in start order
  // A completion a few events from its turn: what it will touch is fetched in steps, each
  // from what the step before brought in (its slot, then its run, then target and object).
  void ahead(uint32_t tag, uint32_t distance) override;
  bool isCoupled(const Run& r);
  void squeezeAndSort(bool byObject);
  void reorder();
  void recountCoupled();
  void endLag();

  World& world_;
  Timeline& timeline_;
  std::vector<Run, LargeAllocator<Run>> runs_, runsScratch_;
  SlotPool<Slot> slots_;
  std::vector<Target, LargeAllocator<Target>> targets_;  // by object slot index
  std::vector<TweenId> delayed_;  // delayed tweens that have not taken their from-value yet
  size_t live_ = 0;
  size_t ended_ = 0;  // runs_ entries waiting to be dropped
  uint64_t serials_ = 0;
  // runs_[0, sorted_) are sorted by object (then start order) when byObject_; the runs after
  // them, and all of them when not byObject_, are in start order.
  size_t sorted_ = 0;
  bool byObject_ = false;
  // World-space tweens of objects under a parent: their values depend on the parent's at the
  // moment they are written, so while there are any, every instant brings every tween along.
  size_t coupled_ = 0;
  uint64_t structureSeen_ = ~uint64_t{0};
  bool lagging_ = false;
  bool bringing_ = false;
  double lagAt_ = 0;
  uint64_t lagEpoch_ = 0;
};

}  // namespace rt
