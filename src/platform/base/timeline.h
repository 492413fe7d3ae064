// Game-time timeline: one ordered queue of everything due at an instant of game time (tween
// completions, delayed calls, animator events). Advancing runs each due item at its own
// instant, in order of instants, ties in the order they were scheduled; an item scheduled from
// inside a callback starts at that callback's instant, so chains never drift by a frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/slot_pool.h"

namespace rt {

struct EventId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool isNone() const { return generation == 0; }
};

class Timeline {
 public:
  double now() const { return now_; }  // game time; inside advance(), the current item's instant
  uint64_t nextSerial() { return ++serial_; }

  // Run fn at game time `at` (at >= now(); an earlier time is a caller's mistake and runs at
  // now()). `owner` groups events for cancelOwner (0 = none).
  EventId scheduleAt(double at, uint64_t owner, std::function<void()> fn);
  EventId scheduleIn(double delay, uint64_t owner, std::function<void()> fn) {
    return scheduleAt(now_ + delay, owner, std::move(fn));
  }
  // Move a pending event to a new instant; it keeps its place among ties (its serial).
  EventId reschedule(EventId id, double at);
  void cancel(EventId id);
  void cancelOwner(uint64_t owner);
  bool pending(EventId id) const;
  size_t pendingCount() const;

  // Run every item due up to `target` in order, then leave now() at target.
  // `beforeEach(t)` runs just before each item (used to bring tween values to that instant).
  // At most `limit` items run: false when more were due, which are left pending and now()
  // stays at the last one run.
  bool advanceTo(double target, const std::function<void(double)>& beforeEach = {},
                 size_t limit = SIZE_MAX);
  size_t lastAdvanceRan() const { return lastRan_; }  // items the last advanceTo ran

 private:
  // A queue entry: its instant, and the slot it was made for. A slot has at most one entry (a
  // cancelled slot is reused only once its entry is popped), so a live slot's entry is its own;
  // ties on the instant are settled by the slot's serial.
  struct Item { double at; uint32_t index; };
  struct Slot { std::function<void()> fn; uint64_t owner = 0; uint64_t serial = 0; };
  EventId push(double at, uint64_t serial, uint64_t owner, std::function<void()> fn);
  bool before(const Item& a, const Item& b) const {
    return a.at != b.at ? a.at < b.at : slots_[a.index].value.serial < slots_[b.index].value.serial;
  }
  // A four-way heap of 16-byte entries: a node's children share one cache line, so each step
  // down a large queue waits on memory once, and there are half as many steps as in a binary heap.
  void heapPush(Item item);
  void heapPop();

  double now_ = 0;
  uint64_t serial_ = 0;
  std::vector<Item> queue_;
  // A cancelled event's slot is reused only once its queue entry has been popped.
  SlotPool<Slot> slots_;
  size_t live_ = 0;
  size_t lastRan_ = 0;
};

}  // namespace rt
