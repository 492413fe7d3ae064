// Launch to first presented frame, and peak memory, of the real game start: the engine with
// the game's types, the built assets, the sounds, scene 0 and a window. Each run is a fresh
// process (this program started again with --child), timed from just before it is started to
// its first present, so loading the program itself counts. Run it with a display
// (xvfb-run) or with SDL_VIDEODRIVER=dummy.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/session.h"
#include "platform/audio/mixer.h"
#include "platform/sdl/backend.h"

namespace {

double nowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The child: start the game as the window runner does and report the first present's instant.
int child(int reportFd) {
  app::Session session;
  app::Options opt;
  opt.offline = true;
  opt.dataDir = (std::filesystem::temp_directory_path() / "cookgame_startup_bench").string();
  std::string error;
  if (!session.start(opt, true, error)) {
    std::fprintf(stderr, "start: %s\n", error.c_str());
    return 1;
  }
  // As the window runner does: sounds load beside the first frame.
  rt::Mixer mixer(session.engine().assets());
  mixer.startLoadingAll();
  rt::WindowOptions window;
  window.afterFrame = [&] {
    const double t = nowSeconds();
    if (write(reportFd, &t, sizeof t) != sizeof t) std::perror("report");
    if (!mixer.finishLoading(error)) std::fprintf(stderr, "sound: %s\n", error.c_str());
    return false;
  };
  return rt::runWindow(session.engine(), &mixer, window);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return child(std::atoi(argv[2]));
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

  std::vector<double> firstFrame;
  long peakKb = 0;
  for (int i = 0; i < runs; ++i) {
    int fds[2];
    if (pipe(fds) != 0) return 1;
    const double start = nowSeconds();
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execl("/proc/self/exe", argv[0], "--child", fd.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    double presented = 0;
    const bool got = read(fds[0], &presented, sizeof presented) == sizeof presented;
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "run %d: the game did not present a frame (status %d)\n", i, status);
      return 1;
    }
    firstFrame.push_back((presented - start) * 1000);
    peakKb = std::max(peakKb, usage.ru_maxrss);
  }
  std::sort(firstFrame.begin(), firstFrame.end());
  std::printf("runs %d\n", runs);
  std::printf("first frame ms: min %.1f median %.1f max %.1f (goal < 100)\n", firstFrame.front(),
              firstFrame[firstFrame.size() / 2], firstFrame.back());
  std::printf("peak memory MB: %.1f (goal < 60)\n", peakKb / 1024.0);
  return 0;
}
