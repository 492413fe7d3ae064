// Whether this build may start threads. The browser build runs on the page's single thread
// (threads there need cross-origin isolation that a plain web host does not give), so work
// that is spread over threads elsewhere runs inline.
#pragma once

namespace rt {

#ifdef COOKGAME_NO_THREADS
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace rt
