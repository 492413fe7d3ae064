// Monkey: random taps, drags, long presses and back keys for SECONDS of game-clock time
// (default 600) starting in every scene of the build list, each in a session of its own. When
// the game leaves the scene it starts again there, so every scene gets its whole share. Then the
// player bot drives on from wherever the monkey left the game, and the game must still reach
// the next scene. Exits 1 on a by-name call that finds no method, a scene that fails to load,
// or a game that cannot be driven on; a crash or a sanitizer report ends the process anyway.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/pointer_driver.h"
#include "app/targets.h"
#include "platform/scene/world.h"
#include "run_support.h"

namespace {

constexpr int kFps = 60;
// After the monkey, the bot has this long to lead the game out of the scene.
constexpr long kDriveOnFrames = 15L * 60 * kFps;

// Random input: most gestures start on something that answers (a shape or a UI element), the
// rest anywhere on the screen; drags end on another such thing or anywhere.
class Monkey {
 public:
  explicit Monkey(unsigned seed) : rng_(seed) {}

  void step(rt::Engine& engine, rt::InputFrame& in) {
    if (driver_.busy()) {
      driver_.apply(in);
      return;
    }
    if (pause_ > 0) {
      --pause_;
      driver_.apply(in);
      return;
    }
    pause_ = pick(0, 20);
    const int roll = pick(0, 99);
    const rt::Vec2 from = somewhere(engine), to = somewhere(engine);
    if (roll < 45) {
      driver_.queueTap([from] { return std::optional<rt::Vec2>(from); });
      ++taps;
    } else if (roll < 85) {
      driver_.queueDrag([from] { return std::optional<rt::Vec2>(from); },
                        [to] { return std::optional<rt::Vec2>(to); }, pick(1, 60));
      ++drags;
    } else if (roll < 92) {
      // A long press that never moves.
      driver_.queueDrag([from] { return std::optional<rt::Vec2>(from); },
                        [from] { return std::optional<rt::Vec2>(from); }, pick(30, 180));
      ++drags;
    } else {
      in.backKey = true;
      ++backs;
    }
    driver_.apply(in);
  }
  // A gesture still under way: a finger is lifted before anyone else takes the game over.
  bool busy() const { return driver_.busy(); }
  void finish(rt::InputFrame& in) { driver_.apply(in); }
  long taps = 0, drags = 0, backs = 0;

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  rt::Vec2 somewhere(rt::Engine& engine) {
    if (pick(0, 3) > 0) {
      std::vector<rt::Obj> targets;
      for (rt::Obj o : engine.world().all())
        if (o.activeInHierarchy() && (o.ui() || o.shape())) targets.push_back(o);
      if (!targets.empty())
        if (auto p = app::pressPoint(engine, targets[static_cast<size_t>(pick(0, int(targets.size()) - 1))]))
          return *p;
    }
    return {static_cast<float>(pick(0, 1919)), static_cast<float>(pick(0, 1079))};
  }

  std::mt19937 rng_;
  app::PointerDriver driver_;
  int pause_ = 0;
};

struct Result {
  long taps = 0, drags = 0, backs = 0, returns = 0, quits = 0;
  int missing = 0;
  double drivenOnAt = -1;  // game-clock seconds the bot took to reach the next scene
  int reached = -1;
};

bool monkeyScene(int scene, double seconds, unsigned seed, Result& r) {
  robust::DataDir data;
  auto run = std::make_unique<robust::Run>(data.str(), scene);
  if (!run->ok()) return false;
  Monkey monkey(seed);
  const long frames = static_cast<long>(seconds * kFps);
  for (long k = 0; k < frames; ++k) {
    rt::Engine& engine = run->engine();
    rt::InputFrame in;
    monkey.step(engine, in);
    engine.frame(1.0 / kFps, in);
    if (engine.quitRequested()) {
      const std::string failure = run->session().loadFailure();
      if (!failure.empty()) {
        std::fprintf(stderr, "monkey: scene %d: a scene failed to load: %s\n", scene, failure.c_str());
        return false;
      }
      // The player asked to quit (the menu's quit panel): start again where we were.
      ++r.quits;
      r.missing += run->missingCalls();
      run = std::make_unique<robust::Run>(data.str(), scene);
      if (!run->ok()) return false;
      continue;
    }
    if (engine.activeScene() != scene) {
      // Started again on the scene, as a fresh launch there: a direct load from wherever the
      // game went would leave it in a state no player can reach.
      ++r.returns;
      r.missing += run->missingCalls();
      run = std::make_unique<robust::Run>(data.str(), scene);
      if (!run->ok()) return false;
    }
  }
  r.taps = monkey.taps, r.drags = monkey.drags, r.backs = monkey.backs;
  while (monkey.busy()) {
    rt::InputFrame in;
    monkey.finish(in);
    run->engine().frame(1.0 / kFps, in);
  }

  // Driven on: the bot takes over the game as the monkey left it.
  rt::Engine& engine = run->engine();
  app::Autoplay bot(engine, kFps);
  for (long k = 0; k < kDriveOnFrames; ++k) {
    rt::InputFrame in;
    bot.step(in);
    if (bot.failed()) {
      std::fprintf(stderr, "monkey: scene %d: driven on, the bot failed: %s\n", scene, bot.failure().c_str());
      break;
    }
    engine.frame(1.0 / kFps, in);
    if (engine.activeScene() != scene) {
      r.drivenOnAt = static_cast<double>(k) / kFps;
      r.reached = engine.activeScene();
      break;
    }
    if (engine.quitRequested()) break;
  }
  r.missing += run->missingCalls();
  return r.reached >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 600;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
  if (!(seconds > 0 && seconds <= 86400)) {
    std::fprintf(stderr, "usage: cookgame_monkey [SECONDS] [SEED]\n");
    return 2;
  }
  std::vector<int> scenes;
  {
    robust::DataDir data;
    robust::Run probe(data.str(), 0);
    if (!probe.ok()) return 1;
    scenes = robust::buildScenes(probe.engine(), false);
  }
  std::printf("monkey: %.0f s in each scene, seed %u\n%6s %7s %7s %6s %8s %6s %8s %14s\n", seconds, seed, "scene",
              "taps", "drags", "backs", "returns", "quits", "missing", "driven on");
  bool clean = true;
  for (int scene : scenes) {
    Result r;
    const bool ok = monkeyScene(scene, seconds, seed * 1000u + static_cast<unsigned>(scene), r);
    char driven[64];
    if (r.reached >= 0) std::snprintf(driven, sizeof driven, "%d in %.1f s", r.reached, r.drivenOnAt);
    else std::snprintf(driven, sizeof driven, "NOT REACHED");
    std::printf("%6d %7ld %7ld %6ld %8ld %6ld %8d %14s\n", scene, r.taps, r.drags, r.backs, r.returns, r.quits,
                r.missing, driven);
    std::fflush(stdout);
    clean = clean && ok && r.missing == 0;
  }
  std::printf(clean ? "monkey: clean\n" : "monkey: FOUND FAULTS\n");
  return clean ? 0 : 1;
}
