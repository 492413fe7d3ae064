// Storage for pools that only a very large scene grows to megabytes (objects, tweens, timeline
// items, contacts). Past 2 MB a block gets its own mapping, aligned to 2 MB and offered to the
// kernel for huge pages, so reads scattered over a big pool miss the TLB far less. Smaller
// blocks, and every block where huge pages are not to be had, come from the heap as usual, so a
// real scene's memory is unchanged.
#pragma once
#include <cstddef>
#include <new>

namespace rt {

inline constexpr size_t kLargePage = size_t{2} << 20;

void* largeAllocate(size_t bytes, size_t align);
void largeFree(void* p, size_t bytes, size_t align) noexcept;

template <class T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(largeAllocate(n * sizeof(T), alignof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { largeFree(p, n * sizeof(T), alignof(T)); }
  friend bool operator==(const LargeAllocator&, const LargeAllocator&) { return true; }
};

}  // namespace rt
