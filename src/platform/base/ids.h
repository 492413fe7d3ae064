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

}  // namespace rt
