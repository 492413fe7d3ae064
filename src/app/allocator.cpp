#include "app/allocator.h"

#include <cstdlib>  // brings in __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

void tuneAllocator() {
#if defined(__GLIBC__)
  // A fixed threshold also stops glibc from raising it each time such a block is freed,
  // after which pictures would come from the heap and stay there.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  // One heap per thread would keep each decode thread's freed pictures to itself.
  mallopt(M_ARENA_MAX, 2);
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace app
