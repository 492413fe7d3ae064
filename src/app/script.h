// Scripted input: one JSON object a line, each with the unscaled time "t" at which it applies
// and one action (down, move, up, key, tap, drag). The whole file is checked before the run.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/base/math.h"

namespace app {

struct ScriptEvent {
  enum class Kind { Down, Move, Up, Key, Tap, Drag };
  int line = 0;       // 1-based line in the file
  double t = 0;       // unscaled seconds since launch
  Kind kind = Kind::Move;
  rt::Vec2 point;     // down, move, up: world units of the main camera
  std::string key;    // key: "back"
  std::string name;   // tap, drag: what to press
  std::string to;     // drag: where to let go
  double seconds = 0.6;  // drag: how long the move takes
};

// Parse a whole script. On failure returns false with `error` = "LABEL line N: what is wrong".
bool parseScript(std::istream& in, const std::string& label, std::vector<ScriptEvent>& out,
                 std::string& error);
bool loadScript(const std::string& path, std::vector<ScriptEvent>& out, std::string& error);

}  // namespace app
