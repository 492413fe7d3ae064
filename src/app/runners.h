// The ways cookgame runs a started session. Each returns the process exit code and prints at
// most one line on standard error.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/autoplay.h"
#include "app/options.h"
#include "platform/sdl/backend.h"

namespace rt { class Engine; }

namespace app {

class Session;
class ScriptPlayer;

// No window, no audio: fixed frames of 1/fps seconds as fast as the CPU allows; also writes
// the screenshot when one is asked for.
int runHeadless(Session& session, const Options& options, ScriptPlayer* script, Autoplay* bot);
// How the window will present: from --present, else COOKGAME_PRESENT, else a look at the
// machine. The look forks, so this is made before the session loads and any thread starts,
// and it runs meanwhile.
struct PresentChoice {
  rt::PresentPath path = rt::PresentPath::Auto;
  std::string reason;
  std::unique_ptr<rt::PresentProbe> probe;  // with path Auto
};
PresentChoice choosePresent(const Options& options);
// In a window with sound; script and bot take the pointer while they use it. `load` starts the
// session (and may make the bot): it runs while video starts, and returns 0 to go on, else the
// exit code, having said why.
int runInWindow(Session& session, const Options& options, PresentChoice& present, ScriptPlayer* script,
                std::optional<Autoplay>& bot, std::function<int()> load);
// What the window tells the game when it loses focus or goes to the background.
void tellFocusLost(rt::Engine& engine);
// Print the starting scene's objects, one JSON line each.
int listObjects(Session& session);

}  // namespace app
