#include "platform/sdl/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace rt {

namespace {

constexpr const char* kAddressVar = "DBUS_SESSION_BUS_ADDRESS";
// A socket path that cannot exist (nothing lies below /dev/null): connecting fails at once.
constexpr const char* kNoBus = "unix:path=/dev/null/no-session-bus";

// The per-user bus that the bus library finds by itself when no address is named.
bool userBusListening() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat st{};
  return stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

NoBusLaunch::NoBusLaunch() {
  const char* address = std::getenv(kAddressVar);
  if ((address && *address) || userBusListening()) return;
  set_ = setenv(kAddressVar, kNoBus, 1) == 0;
}

NoBusLaunch::~NoBusLaunch() {
  // Programs the game starts later (a browser for a link) look for a bus as they would have.
  if (set_) unsetenv(kAddressVar);
}

}  // namespace rt
