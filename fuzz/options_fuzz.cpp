// The command-line parser on any arguments (the input split at NUL bytes): options it accepts
// hold bounded values; anything else is refused with a reason.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) args.emplace_back();
    else args.back() += static_cast<char>(data[i]);
  }
  app::Options o;
  std::string error;
  if (!app::parseOptions(args, o, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const auto bounded = [](const std::optional<double>& t) { return !t || (*t >= 0 && *t <= app::kMaxRunSeconds); };
  if (!bounded(o.until) || !bounded(o.screenshotAt) || o.fps < 1 || o.fps > 1000 || o.scene < 0) std::abort();
  return 0;
}
