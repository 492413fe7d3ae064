// Slot pool: the one free-list store behind every generation-checked id (objects, components,
// tweens, timeline events). A slot's generation moves on when its id ends, so a stale id is
// told apart from the slot's next tenant; freed slots are reused last-freed first.
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/ids.h"
#include "platform/base/large_pages.h"

namespace rt {

// `Align` (when above the natural one) lets a pool whose slots fit a cache line keep each on one.
template <class T, size_t Align = 1>
class SlotPool {
 public:
  struct alignas(T) alignas(uint32_t) alignas(Align) Slot {
    T value{};
    uint32_t generation = 1;
    bool live = false;
  };

  // A free slot if there is one, else a new one at the end; it is live from now on.
  uint32_t acquire() {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    assert(!slots_[index].live && "a free slot is live");
    slots_[index].live = true;
    return index;
  }
  // Ends the slot's id: ids made before no longer match it. It is not reused until recycled,
  // for owners that must wait until nothing refers to the index any more.
  void retire(uint32_t index) {
    Slot& s = slots_[index];
    s.live = false;
    s.generation = nextGeneration(s.generation);
  }
  void recycle(uint32_t index) { free_.push_back(index); }
  void release(uint32_t index) {
    retire(index);
    recycle(index);
  }

  // Live, and still the tenant that `generation` names.
  bool holds(uint32_t index, uint32_t generation) const {
    return generation != 0 && index < slots_.size() && slots_[index].live && slots_[index].generation == generation;
  }
  Slot& operator[](uint32_t index) { return slots_[index]; }
  const Slot& operator[](uint32_t index) const { return slots_[index]; }
  uint32_t size() const { return static_cast<uint32_t>(slots_.size()); }
  auto begin() { return slots_.begin(); }
  auto end() { return slots_.end(); }
  auto begin() const { return slots_.begin(); }
  auto end() const { return slots_.end(); }

 private:
  std::vector<Slot, LargeAllocator<Slot>> slots_;  // a huge scene's pool gets huge pages
  std::vector<uint32_t> free_;
};

}  // namespace rt
