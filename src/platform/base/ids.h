// Weak ids for objects and components: an index and a generation, zero meaning none.
// A stale id (its slot reused or freed) is detected by the generation, never dereferenced.
#pragma once
#include <cstdint>
#include <functional>

namespace rt {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 = none
  bool isNone() const { return generation == 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

struct ComponentId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 = none
  bool isNone() const { return generation == 0; }
  friend bool operator==(ComponentId, ComponentId) = default;
};

// Generations run from 1 to kMaxGeneration and then start again at 1: 0 stays "none", and
// bit 31 of a packed id stays clear for tagging a second key space.
inline constexpr uint32_t kMaxGeneration = 0x7fffffffu;
inline constexpr uint32_t nextGeneration(uint32_t g) { return g >= kMaxGeneration ? 1 : g + 1; }

// One 64-bit key for an id (map keys, timeline owners, mixer sources). Never 0 for a live id.
template <class Id>
constexpr uint64_t packId(Id id) {
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

}  // namespace rt
