// Game-time timeline: one ordered queue of everything due at an instant of game time (tween
// completions, delayed calls, animator events). Advancing runs each due item at its own
// instant, in order of instants, ties in the order they were scheduled; an item scheduled from
// inside a callback starts at that callback's instant, so chains never drift by a frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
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
  // `tag` (0 = none) is handed to the look-ahead while the item waits a few places from its turn.
  EventId scheduleAt(double at, uint64_t owner, std::function<void()> fn, uint32_t tag = 0);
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

  // Told, before each item runs, the tags of the next few due in the same bucket: `distance`
  // places on (1 = next, up to kLookAhead). Only a hint, so their owner can start fetching what
  // they will touch: the items may yet be cancelled or overtaken.
  static constexpr uint32_t kLookAhead = 4;
  class LookAhead {
   public:
    virtual void ahead(uint32_t tag, uint32_t distance) = 0;

   protected:
    ~LookAhead() = default;
  };
  void setLookAhead(LookAhead* l) { lookAhead_ = l; }
  LookAhead* lookAhead() const { return lookAhead_; }

 private:
  // A queue entry: its instant, and the slot it was made for. A slot has at most one entry (a
  // cancelled slot is reused only once its entry is popped), so a live slot's entry is its own;
  // ties on the instant are settled by the slot's serial.
  struct Item { double at; uint32_t index; uint32_t tag; };
  static constexpr uint32_t kNoSlot = 0xffffffffu;
  struct Slot {
    std::function<void()> fn;
    uint64_t owner = 0;
    uint64_t serial = 0;
    uint32_t tag = 0;
    uint32_t prevOwned = kNoSlot, nextOwned = kNoSlot;  // the owner's other pending items
  };
  EventId push(double at, uint64_t serial, uint64_t owner, std::function<void()> fn, uint32_t tag);
  bool before(const Item& a, const Item& b) const {
    return a.at != b.at ? a.at < b.at : slots_[a.index].value.serial < slots_[b.index].value.serial;
  }
  // A large queue kept as one heap waits on memory at every step down it. Items are sorted
  // into buckets of game time instead: a frame's worth each, one ring of them for the next few
  // seconds, a heap for what lies beyond. Only the bucket being run is ordered: sorted when it
  // becomes the current one (`near_`, run from the front, so what comes next can be seen
  // ahead), with a small heap (`late_`) for items that join it or an earlier bucket meanwhile;
  // any other item goes into its bucket, appended.
  static constexpr double kBucketsPerSecond = 64;
  static constexpr int64_t kRing = 512;  // buckets; a power of two
  static int64_t bucketOf(double at);
  void insert(Item item);
  // Makes near_'s front the earliest item, moving buckets up to `limit` into it as needed;
  // false when no item lies in a bucket up to `limit`.
  bool fill(int64_t limit);
  void moveForward(int64_t bucket);  // the current bucket moves to `bucket`; what comes near follows
  bool nearEmpty() const { return nearAt_ == near_.size() && late_.empty(); }
  bool frontIsLate() const {
    return nearAt_ == near_.size() || (!late_.empty() && before(late_.front(), near_[nearAt_]));
  }
  void popFront();
  // Each owner's pending items are linked through their slots, so cancelling an owner's items
  // visits only those, however many others wait.
  void link(uint32_t index);
  void unlink(uint32_t index);
  // Four-way heaps of 16-byte entries: a node's children share one cache line.
  void heapPush(std::vector<Item>& heap, Item item);
  void heapPop(std::vector<Item>& heap);

  double now_ = 0;
  uint64_t serial_ = 0;
  std::vector<Item> near_;                // the current bucket, sorted; [0, nearAt_) have run
  size_t nearAt_ = 0;
  std::vector<Item> late_;                // items of the current bucket or earlier since, a heap
  std::vector<std::vector<Item>> ring_ = std::vector<std::vector<Item>>(kRing);  // bucket b at b % kRing
  std::vector<Item> far_;                 // items kRing buckets ahead or more, a heap
  int64_t current_ = 0;                   // near_ holds buckets up to here, the ring the next kRing - 1
  size_t inRing_ = 0;                     // entries in the ring
  // A cancelled event's slot is reused only once its queue entry has been popped.
  SlotPool<Slot, 64> slots_;  // one cache line each
  std::unordered_map<uint64_t, uint32_t> owned_;  // owner -> first of its pending items
  size_t live_ = 0;
  LookAhead* lookAhead_ = nullptr;
  size_t lastRan_ = 0;
};

}  // namespace rt
