// One run of the game: the engine with the game's types, assets, settings store and trace set
// up from the command line, and the starting scene loaded.
#pragma once
#include <string>

#include "app/options.h"
#include "platform/engine.h"

namespace app {

class Session {
 public:
  Session() = default;
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // False with a one-line `error` when assets, trace file or the starting scene are bad.
  bool start(const Options& options, bool window, std::string& error);
  rt::Engine& engine() { return engine_; }

  // After the run: the first error of a scene that failed to load mid-run, or "".
  std::string loadFailure() const;

 private:
  rt::Engine engine_;
  bool traceAttached_ = false;
};

}  // namespace app
