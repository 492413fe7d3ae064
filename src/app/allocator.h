// How the process's allocator hands memory back, set once before any thread starts.
#pragma once

namespace app {

// Big blocks (decoded art, a decode's unpacked picture) get pages of their own that go back
// to the system when freed, and threads share a couple of heaps, so a burst of decodes on
// worker threads does not leave its high-water mark behind. Does nothing off glibc.
void tuneAllocator();

}  // namespace app
