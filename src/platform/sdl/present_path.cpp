// Choosing how the window presents: the GL renderer's name tells a real GPU from a software
// rasteriser, but asking for it loads the whole GL stack (tens of megabytes, and on a software
// GL a renderer that costs more than our own drawing). So a child process asks, and only the
// answer comes back.
#include <SDL.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include "platform/sdl/backend.h"

namespace rt {

namespace {

// A GL driver that hangs on start must not hold the game up for long.
constexpr int kProbeTimeoutMs = 3000;

// GL renderers that draw on the CPU.
bool softwareRenderer(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* s : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader", "lavapipe", "gdi generic"})
    if (name.find(s) != std::string::npos) return true;
  return false;
}

// In the child: open a hidden GL window, write GL_RENDERER down the pipe, leave at once.
[[noreturn]] void probeChild(int fd) {
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    // Driver chatter would look like the game's own messages.
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(1);
  SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!w || !SDL_GL_CreateContext(w)) _exit(1);
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) _exit(1);
  const size_t n = std::strlen(reinterpret_cast<const char*>(name));
  if (write(fd, name, n) != static_cast<ssize_t>(n)) _exit(1);
  // No clean-up: the parent's state was copied in, and none of it may run twice.
  _exit(0);
}

}  // namespace

PresentProbe::PresentProbe() {
  int fds[2];
  if (pipe(fds) != 0) return;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return;
  }
  if (pid == 0) {
    close(fds[0]);
    probeChild(fds[1]);
  }
  close(fds[1]);
  fd_ = fds[0];
  pid_ = pid;
}

PresentProbe::~PresentProbe() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (fd_ >= 0) close(fd_);
}

PresentPath PresentProbe::result(std::string& why) {
  if (!answered_) {
    answered_ = true;
    std::string name;
    bool whole = false;  // the child told all it had and left
    if (fd_ >= 0) {
      pollfd p{fd_, POLLIN, 0};
      std::array<char, 256> buf{};
      for (;;) {
        const int ready = poll(&p, 1, kProbeTimeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t got = read(fd_, buf.data(), buf.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
          whole = got == 0;
          break;
        }
        name.append(buf.data(), static_cast<size_t>(got));
      }
      close(fd_);
      fd_ = -1;
    }
    if (pid_ > 0) {
      if (!whole) kill(pid_, SIGKILL);  // hung in the driver
      int status = 0;
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      pid_ = -1;
      if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) name.clear();
    }
    if (!whole) name.clear();
    why_ = name.empty() ? "no GL here" : "GL renderer is " + name;
    path_ = !name.empty() && !softwareRenderer(name) ? PresentPath::Gpu : PresentPath::Software;
  }
  why = why_;
  return path_;
}

}  // namespace rt
