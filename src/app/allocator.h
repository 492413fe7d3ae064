// How the process's allocator hands memory back, set once before any thread starts.
#pragma once

namespace app {

// Big blocks (decoded art, a decode's unpacked picture) get pages of their own that go back
// to the system when freed, and threads share a couple of heaps, so a burst of decodes on
// worker threads does not leave its high-water mark behind. Does nothing off glibc.
void tuneAllocator();
// Hand the free pages inside the heaps back to the system: once a scene's first picture has let
// go of the last scene's art, and the load's parse is gone, the holes they leave need not stay.
void returnFreedMemory();

}  // namespace app
