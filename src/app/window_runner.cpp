#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/allocator.h"
#include "app/autoplay.h"
#include "app/runners.h"
#include "app/script_player.h"
#include "app/session.h"
#include "app/targets.h"
#include "platform/audio/mixer.h"
#include "platform/backend.h"
#include "platform/services/settings_store.h"

namespace app {

void tellFocusLost(rt::Engine& engine) {
  // The game decides what leaving it means in each scene.
  rt::World& w = engine.world();
  if (rt::Obj cam = w.mainCamera()) w.sendMessage(cam, "focusLost");
}

PresentChoice choosePresent(const Options& options) {
  PresentChoice c;
  if (!options.present.empty()) {
    rt::parsePresentPath(options.present, c.path);  // the parser let only known names through
    c.reason = "asked for by --present";
  } else if (const char* env = std::getenv("COOKGAME_PRESENT"); env && *env) {
    if (rt::parsePresentPath(env, c.path)) {
      c.reason = "asked for by COOKGAME_PRESENT";
    } else {
      std::fprintf(stderr, "COOKGAME_PRESENT='%s' is not auto, gpu or software; choosing by the machine\n", env);
    }
  }
  if (c.path == rt::PresentPath::Auto) {
    // The look's answer is kept beside the settings, for the next start.
    const std::string dataDir = options.dataDir.empty() ? rt::SettingsStore::defaultDataDir() : options.dataDir;
    c.probe = std::make_unique<rt::PresentProbe>((std::filesystem::path(dataDir) / "present_path.txt").string());
  }
  return c;
}

int runInWindow(Session& session, const Options& options, PresentChoice& present, ScriptPlayer* script,
                std::optional<Autoplay>& botSlot, std::function<int()> load) {
  rt::Engine& engine = session.engine();
  rt::WindowOptions window;
  window.present = present.path;
  window.presentReason = present.reason;
  window.probe = present.probe.get();
  window.verbose = options.verbose;
  rt::Mixer mixer(engine.assets());
  Autoplay* bot = nullptr;
  int loadCode = 0;
  window.load = [&] {
    if ((loadCode = load()) != 0) return loadCode;
    // A sound the first frame plays is read as it plays; the rest after the first picture.
    mixer.startLoadingAll();
    bot = botSlot ? &*botSlot : nullptr;
    return 0;
  };
  std::string error;
  bool soundsChecked = false, soundFailed = false;

  bool scriptFailed = false;
  double elapsed = 0;  // unscaled start time of the coming frame, as in a headless run
  window.beforeFrame = [&](double realDt, rt::InputFrame& in) {
    rt::InputFrame own;
    own.pointer = in.pointer;
    bool mine = false;
    if (script && !scriptFailed) {
      if (!script->step(engine, elapsed, own, error)) scriptFailed = true;
      mine = script->touchedPointer();
    }
    if (bot && !mine) {
      bot->step(own);
      mine = bot->touchedPointer();
    }
    // The mouse plays whenever neither the script nor the bot holds the pointer.
    if (mine) {
      in.pointer = own.pointer;
      in.pointerHeld = own.pointerHeld;
      in.pointerDown = own.pointerDown;
      in.pointerUp = own.pointerUp;
    }
    in.backKey = in.backKey || own.backKey;
    elapsed += realDt;
  };
  uint64_t trimmedScene = 0;
  window.afterFrame = [&] {
    if (const uint64_t scene = engine.renderList().scene; scene != trimmedScene) {
      trimmedScene = scene;
      returnFreedMemory();
    }
    if (!soundsChecked && mixer.loadingDone()) {
      // A bad sound file ends the run once the sounds are in.
      soundsChecked = true;
      std::string why;
      if (!mixer.finishLoading(why)) {
        std::fprintf(stderr, "cannot load sound: %s\n", why.c_str());
        soundFailed = true;
        return false;
      }
    }
    return !scriptFailed && !(bot && (bot->done() || bot->failed()));
  };
  window.onFocusLost = [&] { tellFocusLost(engine); };

  window.locate = [&engine](const std::string& name) { return locatePoint(engine, name); };

  const int code = rt::runWindow(engine, &mixer, window);
  if (loadCode != 0) return loadCode;  // it said why
  if (soundFailed) return 1;
  if (scriptFailed) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;  // the script names what the scene does not hold
  }
  if (bot && bot->failed()) {
    std::fprintf(stderr, "%s\n", bot->failure().c_str());
    return 1;
  }
  const std::string failure = session.loadFailure();
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }
  return code;
}

}  // namespace app
