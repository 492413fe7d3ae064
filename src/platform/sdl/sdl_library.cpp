#include "platform/sdl/sdl_library.h"

#include <dlfcn.h>

namespace rt::sdl {

namespace {

// SDL2's run-time name, the one its development package links against.
constexpr const char* kSoname = "libSDL2-2.0.so.0";

Library open() {
  Library lib;
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    lib.error = std::string("cannot load ") + kSoname + " (" + (why ? why : "unknown error") + ")";
    return lib;
  }
  // Kept open to the end: SDL's own threads and exit handlers live in it.
#define COOK_SDL_LOOKUP(name)                                                    \
  lib.name = reinterpret_cast<decltype(lib.name)>(dlsym(handle, #name));         \
  if (!lib.name) {                                                               \
    lib.error = std::string(kSoname) + " has no " #name " (SDL too old?)";       \
    return lib;                                                                  \
  }
  COOK_SDL_FUNCTIONS(COOK_SDL_LOOKUP)
#undef COOK_SDL_LOOKUP
  lib.ok = true;
  return lib;
}

}  // namespace

const Library& library() {
  static const Library lib = open();
  return lib;
}

}  // namespace rt::sdl
