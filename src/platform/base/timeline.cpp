#include "platform/base/timeline.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace rt {

EventId Timeline::scheduleAt(double at, uint64_t owner, std::function<void()> fn, uint32_t tag) {
  return push(at, nextSerial(), owner, std::move(fn), tag);
}

EventId Timeline::push(double at, uint64_t serial, uint64_t owner, std::function<void()> fn, uint32_t tag) {
  assert(!(at < now_) && "timeline: an event scheduled in the past (it runs now)");
  if (at < now_) at = now_;
  const uint32_t index = slots_.acquire();
  Slot& s = slots_[index].value;
  s.fn = std::move(fn);
  s.owner = owner;
  s.serial = serial;
  s.tag = tag;
  if (owner != 0) link(index);
  ++live_;
  const uint32_t generation = slots_[index].generation;
  insert(Item{at, index, tag});
  return EventId{index, generation};
}

int64_t Timeline::bucketOf(double at) {
  // Instants beyond any game's length (and NaN) share the last bucket.
  constexpr double kLast = 1e15;
  return at < kLast ? static_cast<int64_t>(std::floor(at * kBucketsPerSecond))
                    : static_cast<int64_t>(kLast * kBucketsPerSecond);
}

void Timeline::insert(Item item) {
  const int64_t bucket = bucketOf(item.at);
  if (bucket <= current_) {
    heapPush(late_, item);
  } else if (bucket - current_ < kRing) {
    ring_[static_cast<size_t>(bucket & (kRing - 1))].push_back(item);
    ++inRing_;
  } else {
    heapPush(far_, item);
  }
}

void Timeline::moveForward(int64_t bucket) {
  // Only empty buckets lie between the current one and `bucket`, and nothing near is left.
  const int64_t passed = bucket - current_;
  current_ = bucket;
  near_.clear();
  nearAt_ = 0;
  if (passed < kRing) {
    std::vector<Item>& b = ring_[static_cast<size_t>(bucket & (kRing - 1))];
    if (!b.empty()) {
      inRing_ -= b.size();
      near_.swap(b);  // b keeps near_'s empty storage for later
      std::sort(near_.begin(), near_.end(), [this](const Item& x, const Item& y) { return before(x, y); });
    }
  }
  while (!far_.empty() && bucketOf(far_.front().at) - current_ < kRing) {
    const Item item = far_.front();
    heapPop(far_);
    insert(item);
  }
}

bool Timeline::fill(int64_t limit) {
  while (nearEmpty()) {
    if (current_ >= limit) return false;
    // The next bucket that holds anything, or `limit` when none does before it.
    int64_t next;
    if (inRing_ > 0) {
      const int64_t end = std::min(limit, current_ + kRing - 1);
      next = current_ + 1;
      while (next < end && ring_[static_cast<size_t>(next & (kRing - 1))].empty()) ++next;
    } else {
      next = far_.empty() ? limit : std::min(limit, bucketOf(far_.front().at));
    }
    moveForward(next);
  }
  return true;
}

void Timeline::popFront() {
  if (frontIsLate()) heapPop(late_);
  else ++nearAt_;
}

void Timeline::heapPush(std::vector<Item>& heap, Item item) {
  size_t i = heap.size();
  heap.push_back(item);
  while (i > 0) {
    const size_t parent = (i - 1) / 4;
    if (!before(item, heap[parent])) break;
    heap[i] = heap[parent];
    i = parent;
  }
  heap[i] = item;
}

void Timeline::heapPop(std::vector<Item>& heap) {
  const Item last = heap.back();
  heap.pop_back();
  const size_t n = heap.size();
  if (n == 0) return;
  size_t i = 0;
  while (true) {
    const size_t first = 4 * i + 1;
    if (first >= n) break;
    size_t best = first;
    const size_t end = std::min(first + 4, n);
    for (size_t c = first + 1; c < end; ++c)
      if (before(heap[c], heap[best])) best = c;
    if (!before(heap[best], last)) break;
    heap[i] = heap[best];
    i = best;
  }
  heap[i] = last;
}

EventId Timeline::reschedule(EventId id, double at) {
  if (!pending(id)) return {};
  // A fresh slot with the old serial: the old queue entry goes stale with the old slot, so
  // no slot ever has two live entries.
  Slot& old = slots_[id.index].value;
  std::function<void()> fn = std::move(old.fn);
  const uint64_t owner = old.owner, serial = old.serial;
  const uint32_t tag = old.tag;
  cancel(id);
  return push(at, serial, owner, std::move(fn), tag);
}

void Timeline::link(uint32_t index) {
  Slot& s = slots_[index].value;
  auto [at, fresh] = owned_.try_emplace(s.owner, index);
  s.prevOwned = kNoSlot;
  s.nextOwned = fresh ? kNoSlot : at->second;
  if (!fresh) {
    slots_[at->second].value.prevOwned = index;
    at->second = index;
  }
}

void Timeline::unlink(uint32_t index) {
  Slot& s = slots_[index].value;
  if (s.owner == 0) return;
  if (s.nextOwned != kNoSlot) slots_[s.nextOwned].value.prevOwned = s.prevOwned;
  if (s.prevOwned != kNoSlot) {
    slots_[s.prevOwned].value.nextOwned = s.nextOwned;
  } else if (s.nextOwned != kNoSlot) {
    owned_[s.owner] = s.nextOwned;
  } else {
    owned_.erase(s.owner);
  }
  s.prevOwned = s.nextOwned = kNoSlot;
  s.owner = 0;
}

void Timeline::cancel(EventId id) {
  if (!slots_.holds(id.index, id.generation)) return;
  unlink(id.index);
  slots_[id.index].value.fn = nullptr;
  --live_;
  // The queue entry stays and is skipped by its stale generation; the slot is reused only
  // after that entry is popped, so only its generation moves on now.
  slots_.retire(id.index);
}

void Timeline::cancelOwner(uint64_t owner) {
  if (owner == 0) return;
  const auto first = owned_.find(owner);
  if (first == owned_.end()) return;
  std::vector<uint32_t> items;
  for (uint32_t i = first->second; i != kNoSlot; i = slots_[i].value.nextOwned) items.push_back(i);
  // In slot order, as a scan of every slot would: the callbacks are let go in the same order.
  std::sort(items.begin(), items.end());
  for (uint32_t i : items) cancel(EventId{i, slots_[i].generation});
}

bool Timeline::pending(EventId id) const { return slots_.holds(id.index, id.generation); }

size_t Timeline::pendingCount() const { return live_; }

bool Timeline::advanceTo(double target, const std::function<void(double)>& beforeEach, size_t limit) {
  size_t ran = 0;
  const int64_t last = bucketOf(target);
  while (fill(last)) {
    const Item item = frontIsLate() ? late_.front() : near_[nearAt_];
    if (item.at > target) break;
    if (!slots_[item.index].live) {
      // Cancelled: its slot is free once its queue entry is gone.
      popFront();
      slots_.recycle(item.index);
      continue;
    }
    if (ran == limit) {
      lastRan_ = ran;
      return false;  // still due, left for later
    }
    popFront();
    ++ran;
    // What the next few will touch starts on its way while this one runs.
    const size_t left = near_.size() - nearAt_;
    if (left > 1) __builtin_prefetch(&slots_[near_[nearAt_ + 1].index]);
    if (lookAhead_)
      for (uint32_t d = 1; d <= kLookAhead && d <= left; ++d)
        if (const uint32_t tag = near_[nearAt_ + d - 1].tag) lookAhead_->ahead(tag, d);
    if (item.at > now_) now_ = item.at;
    if (beforeEach) beforeEach(now_);
    unlink(item.index);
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
