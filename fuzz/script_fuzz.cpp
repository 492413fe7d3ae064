// The script reader on any bytes: it accepts a script whose times are bounded and in order, or
// names the line that is wrong.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<app::ScriptEvent> events;
  std::string error;
  if (!app::parseScript(in, "fuzz.txt", events, error)) {
    if (error.rfind("fuzz.txt line ", 0) != 0) std::abort();
    return 0;
  }
  double last = 0;
  for (const app::ScriptEvent& e : events) {
    if (!(e.t >= last && e.t <= app::kMaxRunSeconds) || !(e.seconds >= 0 && e.seconds <= app::kMaxRunSeconds)) {
      std::fprintf(stderr, "script_fuzz: line %d accepted with t %g, seconds %g\n", e.line, e.t, e.seconds);
      std::abort();
    }
    last = e.t;
  }
  return 0;
}
