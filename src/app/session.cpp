/*
 * Brings a session up in a fixed order and stops at the first failure with an error text: assets,
 * trace, component types, game record, settings, and last the starting scene, which loads once the
 * rest is in place. loadFailure serves the run that follows, giving the first of the engine's
 * latest load errors, or an empty string if there are none.
 */
#include "app/session.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/game_types.h"
#include "core/GameManager.h"
#include "shell/setting_keys.h"

#ifndef COOKGAME_ASSET_DIR
#define COOKGAME_ASSET_DIR "assets"
#endif

namespace app {

Session::~Session() {
  // The record outlives the engine; it must not write into a trace that is gone.
  if (traceAttached_) GameManager::attachTrace(nullptr);
  engine_.trace().flush();
}

bool Session::start(const Options& options, bool window, std::string& error) {
  const std::string assetDir = options.assetDir.empty() ? COOKGAME_ASSET_DIR : options.assetDir;
  std::string why;
  if (!engine_.assets().scan(assetDir, why)) {
    error = "cannot use assets in " + assetDir + ": " + why;
    return false;
  }

  if (!options.tracePath.empty() && options.tracePath != "-") {
    // Checked here so a bad path is one clear line and no run.
    FILE* f = std::fopen(options.tracePath.c_str(), "w");
    if (!f) {
      error = "cannot write trace file " + options.tracePath + ": " + std::strerror(errno);
      return false;
    }
    // Opening with "w" has already created the file or emptied an old one; the trace opens it
    // again by path below.
    std::fclose(f);
  }
  if (!options.tracePath.empty() && !engine_.trace().open(options.tracePath)) {
    error = "cannot write trace file " + options.tracePath;
    return false;
  }

  registerGameTypes(engine_.registry());
  GameManager::reset();
  GameManager::attachTrace(&engine_.trace());
  // Tells the destructor to detach. A start that failed before this point has attached nothing.
  traceAttached_ = true;

  const std::string dataDir = options.dataDir.empty() ? rt::SettingsStore::defaultDataDir() : options.dataDir;
  declareSettingKeys(engine_.settings());
  engine_.settings().open(dataDir, &engine_.trace());
  engine_.system().setOnline(!options.offline);
  engine_.system().setLaunchUrls(window);
  engine_.ratePrompt().countStart();

  std::vector<rt::LoadError> errors;
  if (!engine_.loadSceneNow(options.scene, &errors)) {
    // The loader may fail without listing an error, so the scene number stands in for its text.
    error = errors.empty() ? "scene " + std::to_string(options.scene) + " did not load" : errors.front().text();
    return false;
  }
  return true;
}

std::string Session::loadFailure() const {
  const auto& errors = engine_.lastLoadErrors();
  return errors.empty() ? std::string() : errors.front().text();
}

}  // namespace app
