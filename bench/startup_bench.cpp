// Launch to first presented frame, and peak memory, of the real game start, against a bare
// SDL2 program (sdl_anchor, built beside this bench) that presents one software surface.
// Each run is a fresh process (this program started again with --child, or the anchor), timed
// from just before it is started to its first present, so loading the program itself counts.
// The kinds of start take turns, so a busy machine weighs on all of them alike:
//   anchor    the bare SDL2 program
//   auto      the game in a window, present path chosen by the machine (as cookgame starts)
//   software  the game in a window, forced onto the software path
//   headless  the game without a window, to the end of its first frame
// The bench holds a connection to the display of its own for the whole run, as a desktop
// session does: an X server whose last client leaves resets (Xvfb as xvfb-run starts it
// does), and a start right after that would mostly time the reset.
// Run it with a display (xvfb-run) or with SDL_VIDEODRIVER=dummy.
//   startup_bench [RUNS]
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/allocator.h"
#include "app/options.h"
#include "app/runners.h"
#include "app/session.h"
#include "platform/audio/mixer.h"
#include "platform/engine.h"
#include "platform/input/input_frame.h"
#include "platform/sdl/backend.h"

namespace {

double nowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void report(int fd) {
  const double t = nowSeconds();
  if (write(fd, &t, sizeof t) != sizeof t) std::perror("report");
}

// The child: start the game as cookgame does and report the first frame's instant.
int child(const std::string& kind, int reportFd) {
  app::tuneAllocator();
  app::Options opt;
  opt.offline = true;
  opt.dataDir = (std::filesystem::temp_directory_path() / "cookgame_startup_bench").string();
  const bool headless = kind == "headless";
  if (kind == "software") opt.present = "software";
  // As cookgame: the look at the machine goes out before the game loads.
  std::optional<app::PresentChoice> present;
  if (!headless) present = app::choosePresent(opt);
  app::Session session;
  std::string error;
  if (headless) {
    if (!session.start(opt, false, error)) {
      std::fprintf(stderr, "start: %s\n", error.c_str());
      return 1;
    }
    session.engine().setRenderEnabled(false);
    session.engine().frame(1.0 / 60, rt::InputFrame{});
    report(reportFd);
    return 0;
  }
  // As the window runner does: the game loads while video starts, sounds as they are played
  // and the rest after the first picture.
  rt::Mixer mixer(session.engine().assets());
  rt::WindowOptions window;
  window.present = present->path;
  window.presentReason = present->reason;
  window.probe = present->probe.get();
  window.load = [&] {
    if (!session.start(opt, true, error)) {
      std::fprintf(stderr, "start: %s\n", error.c_str());
      return 1;
    }
    mixer.startLoadingAll();
    return 0;
  };
  // The instant the first frame is on the display, as the anchor reports it; the audio device
  // opens after it.
  bool reported = false;
  window.onPresent = [&](int64_t) {
    if (!reported) report(reportFd);
    reported = true;
  };
  window.afterFrame = [&] {
    if (!mixer.finishLoading(error)) std::fprintf(stderr, "sound: %s\n", error.c_str());
    return false;
  };
  return rt::runWindow(session.engine(), &mixer, window);
}

// A connection to the X display kept open until the bench ends (none without X).
void holdDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return;
  using OpenDisplay = void* (*)(const char*);
  if (auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay")); !open || !open(nullptr))
    std::fprintf(stderr, "startup_bench: cannot hold the display open; starts may meet a server reset\n");
}

struct Kind {
  const char* name;
  std::vector<double> ms;
  long peakKb = 0;
};

// One start of `argv`, whose first present comes down the pipe as its last argument.
bool timeOne(std::vector<std::string> args, Kind& kind) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  args.push_back(std::to_string(fds[1]));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const double start = nowSeconds();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    execv(argv[0], argv.data());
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
    std::fprintf(stderr, "%s: no first frame (status %d)\n", kind.name, status);
    return false;
  }
  kind.ms.push_back((presented - start) * 1000);
  kind.peakKb = std::max(kind.peakKb, usage.ru_maxrss);
  return true;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void printSpread(const char* what, std::vector<double> v, const char* unit) {
  std::sort(v.begin(), v.end());
  std::printf("%-22s min %7.2f  median %7.2f  max %7.2f %s\n", what, v.front(), median(v), v.back(), unit);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return child(argv[2], std::atoi(argv[3]));
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string anchor = (std::filesystem::path(self).parent_path() / "sdl_anchor").string();

  holdDisplay();
  Kind kinds[] = {{"anchor", {}}, {"auto", {}}, {"software", {}}, {"headless", {}}};
  for (int i = 0; i < runs; ++i) {
    bool ok = timeOne({anchor, "--first-frame"}, kinds[0]);
    for (int k = 1; k < 4 && ok; ++k) ok = timeOne({self, "--child", kinds[k].name}, kinds[k]);
    if (!ok) return 1;
  }
  std::printf("runs %d; first frame, ms from launch\n", runs);
  for (const Kind& k : kinds) printSpread(k.name, k.ms, "ms");
  // Each run's game against the anchor started just before it.
  for (int k : {1, 2}) {
    std::vector<double> ratio;
    for (int i = 0; i < runs; ++i) ratio.push_back(kinds[k].ms[i] / kinds[0].ms[i]);
    const std::string what = std::string(kinds[k].name) + " / anchor";
    printSpread(what.c_str(), ratio, k == 1 ? "(goal <= 1.5)" : "");
  }
  std::printf("headless median %.2f ms (goal < 15)\n", median(kinds[3].ms));
  std::printf("peak memory MB: anchor %.1f, auto %.1f, software %.1f, headless %.1f\n", kinds[0].peakKb / 1024.0,
              kinds[1].peakKb / 1024.0, kinds[2].peakKb / 1024.0, kinds[3].peakKb / 1024.0);
  return 0;
}
