#include "platform/base/large_pages.h"

#include <cstdint>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define COOK_HUGE_PAGES 1
#endif

namespace rt {

namespace {

size_t roundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

bool mapped(size_t bytes, size_t align) {
#ifdef COOK_HUGE_PAGES
  return bytes >= kLargePage && align <= kLargePage;
#else
  (void)bytes;
  (void)align;
  return false;
#endif
}

}  // namespace

void* largeAllocate(size_t bytes, size_t align) {
#ifdef COOK_HUGE_PAGES
  if (mapped(bytes, align)) {
    // Map one huge page more than needed, then give back the ends so the block starts on a
    // huge-page boundary.
    const size_t size = roundUp(bytes, kLargePage);
    void* raw = mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto base = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t start = roundUp(base, kLargePage);
    if (start > base) munmap(raw, start - base);
    const uintptr_t end = start + size, mapEnd = base + size + kLargePage;
    if (mapEnd > end) munmap(reinterpret_cast<void*>(end), mapEnd - end);
    // Only advice: where the kernel has huge pages off, the block is ordinary memory.
    madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
  }
#endif
  if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator new(bytes, std::align_val_t{align});
  return ::operator new(bytes);
}

void largeFree(void* p, size_t bytes, size_t align) noexcept {
  if (!p) return;
#ifdef COOK_HUGE_PAGES
  if (mapped(bytes, align)) {
    munmap(p, roundUp(bytes, kLargePage));
    return;
  }
#endif
  if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) ::operator delete(p, std::align_val_t{align});
  else ::operator delete(p);
}

}  // namespace rt
