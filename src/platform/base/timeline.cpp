#include "platform/base/timeline.h"

#include <algorithm>
#include <cassert>

namespace rt {

EventId Timeline::scheduleAt(double at, uint64_t owner, std::function<void()> fn) {
  return push(at, nextSerial(), owner, std::move(fn));
}

EventId Timeline::push(double at, uint64_t serial, uint64_t owner, std::function<void()> fn) {
  assert(!(at < now_) && "timeline: an event scheduled in the past (it runs now)");
  if (at < now_) at = now_;
  const uint32_t index = slots_.acquire();
  Slot& s = slots_[index].value;
  s.fn = std::move(fn);
  s.owner = owner;
  s.serial = serial;
  ++live_;
  const uint32_t generation = slots_[index].generation;
  heapPush(Item{at, index});
  return EventId{index, generation};
}

void Timeline::heapPush(Item item) {
  size_t i = queue_.size();
  queue_.push_back(item);
  while (i > 0) {
    const size_t parent = (i - 1) / 4;
    if (!before(item, queue_[parent])) break;
    queue_[i] = queue_[parent];
    i = parent;
  }
  queue_[i] = item;
}

void Timeline::heapPop() {
  const Item last = queue_.back();
  queue_.pop_back();
  const size_t n = queue_.size();
  if (n == 0) return;
  size_t i = 0;
  while (true) {
    const size_t first = 4 * i + 1;
    if (first >= n) break;
    size_t best = first;
    const size_t end = std::min(first + 4, n);
    for (size_t c = first + 1; c < end; ++c)
      if (before(queue_[c], queue_[best])) best = c;
    if (!before(queue_[best], last)) break;
    queue_[i] = queue_[best];
    i = best;
  }
  queue_[i] = last;
}

EventId Timeline::reschedule(EventId id, double at) {
  if (!pending(id)) return {};
  // A fresh slot with the old serial: the old queue entry goes stale with the old slot, so
  // no slot ever has two live entries.
  Slot& old = slots_[id.index].value;
  std::function<void()> fn = std::move(old.fn);
  const uint64_t owner = old.owner, serial = old.serial;
  cancel(id);
  return push(at, serial, owner, std::move(fn));
}

void Timeline::cancel(EventId id) {
  if (!slots_.holds(id.index, id.generation)) return;
  slots_[id.index].value.fn = nullptr;
  --live_;
  // The queue entry stays and is skipped by its stale generation; the slot is reused only
  // after that entry is popped, so only its generation moves on now.
  slots_.retire(id.index);
}

void Timeline::cancelOwner(uint64_t owner) {
  if (owner == 0) return;
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].live && slots_[i].value.owner == owner) cancel(EventId{i, slots_[i].generation});
}

bool Timeline::pending(EventId id) const { return slots_.holds(id.index, id.generation); }

size_t Timeline::pendingCount() const { return live_; }

bool Timeline::advanceTo(double target, const std::function<void(double)>& beforeEach, size_t limit) {
  size_t ran = 0;
  while (!queue_.empty() && queue_.front().at <= target) {
    const Item item = queue_.front();
    if (!slots_[item.index].live) {
      // Cancelled: its slot is free once its queue entry is gone.
      heapPop();
      slots_.recycle(item.index);
      continue;
    }
    if (ran == limit) {
      lastRan_ = ran;
      return false;  // still due, left for later
    }
    heapPop();
    ++ran;
    if (item.at > now_) now_ = item.at;
    if (beforeEach) beforeEach(now_);
    std::function<void()> fn = std::move(slots_[item.index].value.fn);
    slots_[item.index].value.fn = nullptr;
    slots_.release(item.index);
    --live_;
    fn();
  }
  if (target > now_) now_ = target;
  lastRan_ = ran;
  return true;
}

}  // namespace rt
