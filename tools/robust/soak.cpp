// Soak: the player bot plays the game ROUNDS times (default 20) in one process and one engine,
// each round from the main menu through every recipe scene of the build list, cooked and eaten. After every round it prints the heap in use (sanitized
// builds), the resident and the peak memory. Exits 1 when the bot fails, a by-name call finds
// no method, or memory grows after the first round.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "run_support.h"

namespace {

constexpr int kFps = 60;
// Far longer than a round takes the bot (about two minutes of game time a recipe).
constexpr long kMaxFramesPerRound = 60L * 60 * kFps;
// What may come and go between rounds: caches warmed late, the allocator's own slack.
constexpr double kSlackMb = 4;

// One round as a player plays it: from the main menu through the selection into every recipe
// that is open, cooked and eaten, back to the menu. False with the reason printed.
bool playRound(robust::Run& run, long& frames) {
  rt::Engine& engine = run.engine();
  if (!engine.loadSceneNow(0)) {
    std::fprintf(stderr, "soak: the menu did not load: %s\n", run.session().loadFailure().c_str());
    return false;
  }
  app::Autoplay bot(engine, kFps);
  for (long k = 0; k < kMaxFramesPerRound; ++k, ++frames) {
    rt::InputFrame in;
    bot.step(in);
    if (bot.failed()) {
      std::fprintf(stderr, "soak: %s\n", bot.failure().c_str());
      return false;
    }
    if (bot.done()) return true;
    engine.frame(1.0 / kFps, in);
    if (engine.quitRequested()) {
      std::fprintf(stderr, "soak: the game quit: %s\n", run.session().loadFailure().c_str());
      return false;
    }
  }
  std::fprintf(stderr, "soak: a round is not done after %ld frames\n", kMaxFramesPerRound);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
  if (rounds < 2 || rounds > 1000) {
    std::fprintf(stderr, "usage: cookgame_soak [ROUNDS from 2 to 1000]\n");
    return 2;
  }
  robust::DataDir data;
  robust::Run run(data.str(), 0);
  if (!run.ok()) return 1;
  const std::vector<int> recipes = robust::buildScenes(run.engine(), true);
  std::printf("soak: %d rounds of the recipe scenes", rounds);
  for (int r : recipes) std::printf(" %d", r);
  std::printf("\n%6s %9s %10s %9s %9s\n", "round", "frames", "heap MB", "RSS MB", "peak MB");

  // Which recipe scenes each round entered: every one of the build must be cooked every round.
  std::set<int> entered;
  run.engine().trace().addListener([&](const nlohmann::json& ev) {
    if (ev.value("ev", "") == "scene") entered.insert(ev.value("index", -1));
  });
  std::vector<robust::Memory> after;
  for (int round = 1; round <= rounds; ++round) {
    long frames = 0;
    entered.clear();
    if (!playRound(run, frames)) return 1;
    for (int scene : recipes)
      if (!entered.count(scene)) {
        std::fprintf(stderr, "soak: round %d never reached recipe scene %d\n", round, scene);
        return 1;
      }
    after.push_back(robust::memoryNow());
    const robust::Memory& m = after.back();
    std::printf("%6d %9ld %10.1f %9.1f %9.1f\n", round, frames, m.liveMb, m.rssMb, m.peakMb);
    std::fflush(stdout);
  }
  bool flat = true;
  const robust::Memory& first = after.front();
  for (const robust::Memory& m : after) {
    if (m.liveMb >= 0 && m.liveMb > first.liveMb + kSlackMb) flat = false;
    if (m.peakMb > first.peakMb * 1.05 + kSlackMb) flat = false;
  }
  if (run.missingCalls() > 0) {
    std::fprintf(stderr, "soak: %d by-name calls found no method\n", run.missingCalls());
    return 1;
  }
  if (!flat) {
    std::fprintf(stderr, "soak: memory grew after the first round\n");
    return 1;
  }
  std::printf("soak: clean; memory flat after round 1\n");
  return 0;
}
