#include <cmath>
#include <cstdio>

#include "app/autoplay.h"
#include "app/runners.h"
#include "app/script_player.h"
#include "app/session.h"
#include "platform/backend.h"

namespace app {

namespace {

// Without a script or a bot a run lasts this long after its last scripted input.
constexpr double kTailSeconds = 10;

}  // namespace

int runHeadless(Session& session, const Options& options, ScriptPlayer* script, Autoplay* bot) {
  rt::Engine& engine = session.engine();
  const bool screenshot = options.screenshotAt.has_value();
  engine.setRenderEnabled(screenshot);

  // Frame k starts at k / fps exactly: times are counted in frames, so nothing drifts.
  const double dt = 1.0 / options.fps;
  long frames = -1;  // -1: until the bot ends the run
  if (screenshot) {
    frames = std::max(1L, static_cast<long>(std::ceil(*options.screenshotAt * options.fps - 1e-6)));
  } else if (options.until) {
    frames = static_cast<long>(std::ceil(*options.until * options.fps - 1e-6));
  } else if (!bot) {
    const double end = (script ? script->lastTime() : 0.0) + kTailSeconds;
    frames = static_cast<long>(std::ceil(end * options.fps - 1e-6));
  }

  // A run that ends before the asked instant has no frame to show: say so, never exit 0.
  auto endedEarly = [&](long k) {
    if (!screenshot) return 0;
    std::fprintf(stderr, "screenshot: the run ended at %.3f s, before --at %.3f s\n",
                 static_cast<double>(k) * dt, *options.screenshotAt);
    return 1;
  };

  for (long k = 0; frames < 0 || k < frames; ++k) {
    rt::InputFrame in;
    std::string error;
    if (script && !script->step(engine, static_cast<double>(k) * dt, in, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;  // the script names what this scene does not hold
    }
    if (bot) {
      bot->step(in);
      if (bot->failed()) {
        std::fprintf(stderr, "%s\n", bot->failure().c_str());
        return 1;
      }
      if (bot->done()) return endedEarly(k);
    }
    engine.frame(dt, in);
    if (engine.quitRequested()) {
      const std::string failure = session.loadFailure();
      if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
      }
      return endedEarly(k + 1);
    }
  }

  if (screenshot) {
    std::string error;
    if (!rt::renderToPng(engine.renderList(), engine.assets(), options.width, options.height,
                         options.screenshotPath, error)) {
      std::fprintf(stderr, "screenshot: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace app
