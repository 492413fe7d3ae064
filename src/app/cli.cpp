#include "app/cli.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/allocator.h"
#include "app/autoplay.h"
#include "app/options.h"
#include "app/runners.h"
#include "app/script.h"
#include "app/script_player.h"
#include "app/session.h"
#include "platform/services/settings_store.h"

// Exit codes: 0 done, 1 the game's data is bad (assets, scenes, a failed run), 2 the command
// line or the script is bad.
int runCookgame(int argc, char** argv) {
  app::tuneAllocator();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  app::Options options;
  std::string error;
  if (!app::parseOptions(args, options, error)) {
    std::fprintf(stderr, "cookgame: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(app::usageText(), stdout);
    return 0;
  }

  // The script is checked whole before anything starts.
  std::optional<app::ScriptPlayer> script;
  if (!options.scriptPath.empty()) {
    std::vector<app::ScriptEvent> events;
    if (!app::loadScript(options.scriptPath, events, error)) {
      std::fprintf(stderr, "cookgame: %s\n", error.c_str());
      return 2;
    }
    script.emplace(std::move(events), options.fps);
    script->setLabel(options.scriptPath);
  }

  const bool headless = options.headless || options.list || options.screenshotAt.has_value();
  // Read from the environment here: in a window the session starts beside video, which may
  // set a variable meanwhile.
  if (options.dataDir.empty()) options.dataDir = rt::SettingsStore::defaultDataDir();
  // Before the session: the look at the machine forks, then runs while the game loads.
  std::optional<app::PresentChoice> present;
  if (!headless) present = app::choosePresent(options);
  auto session = std::make_unique<app::Session>();
  // Declared after the session, so the bot stops listening to the engine's trace before the
  // engine goes.
  std::optional<app::Autoplay> bot;
  // In a window this runs on another thread while video starts: it touches only the session,
  // the script and the bot, which nothing else uses until it is over.
  auto load = [&]() -> int {
    std::string why;
    if (!session->start(options, !headless, why)) {
      std::fprintf(stderr, "cookgame: %s\n", why.c_str());
      return 1;
    }
    if (options.list) return 0;
    // A name that no scene of the build holds can never be pressed: say so now, not when its
    // line comes due.
    if (script && !script->checkNames(session->engine(), why)) {
      std::fprintf(stderr, "cookgame: %s\n", why.c_str());
      return 2;
    }
    if (options.autoplay) bot.emplace(session->engine(), options.fps);
    return 0;
  };

  app::ScriptPlayer* s = script ? &*script : nullptr;
  if (!headless) return app::runInWindow(*session, options, *present, s, bot, load);
  if (const int code = load(); code != 0) return code;
  if (options.list) return app::listObjects(*session);
  return app::runHeadless(*session, options, s, bot ? &*bot : nullptr);
}
