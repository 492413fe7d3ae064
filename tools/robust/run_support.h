// What the soak and the monkey share: a session in a folder of their own, the scenes of the
// build list, memory readings, and a count of by-name calls that found no method.
#pragma once
#include <stdlib.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/session.h"
#include "platform/engine.h"

// The address sanitizer's count of bytes in use (weak: absent in a plain build).
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace robust {

// Shell scenes by the game's fixed indices; every other entry of the build list is a recipe.
inline bool isShellScene(int index) { return index == 0 || index == 1 || index == 6; }

inline std::vector<int> buildScenes(const rt::Engine& e, bool recipesOnly) {
  std::vector<int> out;
  for (const auto& [index, path] : const_cast<rt::Engine&>(e).assets().buildList())
    if (!recipesOnly || !isShellScene(index)) out.push_back(index);
  return out;
}

struct Memory {
  double liveMb = -1;  // heap in use (sanitized builds only)
  double rssMb = 0, peakMb = 0;
};

inline Memory memoryNow() {
  Memory m;
  if (__sanitizer_get_current_allocated_bytes) m.liveMb = __sanitizer_get_current_allocated_bytes() / 1048576.0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) m.rssMb = std::stod(line.substr(6)) / 1024;
    if (line.rfind("VmHWM:", 0) == 0) m.peakMb = std::stod(line.substr(6)) / 1024;
  }
  return m;
}

// A folder for the settings store, removed at the end.
class DataDir {
 public:
  DataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cookgame_run_XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~DataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// A headless session on the built assets, starting at `scene`, that counts by-name calls that
// reached no method.
class Run {
 public:
  Run(const std::string& dataDir, int scene) {
    app::Options o;
    o.headless = true;
    o.offline = true;
    o.dataDir = dataDir;
    o.scene = scene;
    std::string error;
    session_ = std::make_unique<app::Session>();
    ok_ = session_->start(o, false, error);
    if (!ok_) std::fprintf(stderr, "cannot start at scene %d: %s\n", scene, error.c_str());
    engine().trace().addListener([this](const nlohmann::json& ev) {
      if (ev.value("ev", "") == "call" && ev.value("missing", false)) {
        ++missingCalls_;
        std::fprintf(stderr, "by-name call to a missing method: %s\n", ev.dump().c_str());
      }
    });
  }
  bool ok() const { return ok_; }
  rt::Engine& engine() { return session_->engine(); }
  app::Session& session() { return *session_; }
  int missingCalls() const { return missingCalls_; }

 private:
  std::unique_ptr<app::Session> session_;
  bool ok_ = false;
  int missingCalls_ = 0;
};

}  // namespace robust
