#include "platform/base/timeline.h"

#include <cassert>

namespace rt {

EventId Timeline::scheduleAt(double at, uint64_t owner, std::function<void()> fn) {
  return push(at, nextSerial(), owner, std::move(fn));
}

EventId Timeline::push(double at, uint64_t serial, uint64_t owner, std::function<void()> fn) {
  if (at < now_) at = now_;
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[index];
  s.fn = std::move(fn);
  s.owner = owner;
  s.serial = serial;
  s.live = true;
  ++live_;
  queue_.push(Item{at, serial, index, s.generation});
  return EventId{index, s.generation};
}

EventId Timeline::reschedule(EventId id, double at) {
  if (!pending(id)) return {};
  // A fresh slot with the old serial: the old queue entry goes stale with the old slot, so
  // no slot ever has two live entries.
  Slot& old = slots_[id.index];
  std::function<void()> fn = std::move(old.fn);
  const uint64_t owner = old.owner, serial = old.serial;
  cancel(id);
  return push(at, serial, owner, std::move(fn));
}

void Timeline::cancel(EventId id) {
  if (id.isNone() || id.index >= slots_.size()) return;
  Slot& s = slots_[id.index];
  if (!s.live || s.generation != id.generation) return;
  s.live = false;
  s.fn = nullptr;
  --live_;
  // The queue entry stays and is skipped by its stale generation; the slot is reused only
  // after that entry is popped, so bump the generation now.
  ++s.generation;
}

void Timeline::cancelOwner(uint64_t owner) {
  if (owner == 0) return;
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].live && slots_[i].owner == owner) cancel(EventId{i, slots_[i].generation});
}

bool Timeline::pending(EventId id) const {
  return !id.isNone() && id.index < slots_.size() && slots_[id.index].live &&
         slots_[id.index].generation == id.generation;
}

size_t Timeline::pendingCount() const { return live_; }

void Timeline::advanceTo(double target, const std::function<void(double)>& beforeEach) {
  while (!queue_.empty() && queue_.top().at <= target) {
    const Item item = queue_.top();
    queue_.pop();
    Slot& s = slots_[item.index];
    if (!s.live || s.generation != item.generation) {
      // Cancelled: free the slot once its last queue entry is gone.
      if (!s.live && s.fn == nullptr) free_.push_back(item.index);
      continue;
    }
    if (item.at > now_) now_ = item.at;
    if (beforeEach) beforeEach(now_);
    std::function<void()> fn = std::move(s.fn);
    s.fn = nullptr;
    s.live = false;
    ++s.generation;
    --live_;
    free_.push_back(item.index);
    fn();
  }
  if (target > now_) now_ = target;
}

}  // namespace rt
