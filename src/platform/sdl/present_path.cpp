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

// The GL renderer's name, or "" when there is no GL.
std::string glRendererName() {
  int fds[2];
  if (pipe(fds) != 0) return "";
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return "";
  }
  if (pid == 0) {
    close(fds[0]);
    probeChild(fds[1]);
  }
  close(fds[1]);
  std::string name;
  pollfd p{fds[0], POLLIN, 0};
  std::array<char, 256> buf{};
  for (;;) {
    const int ready = poll(&p, 1, kProbeTimeoutMs);
    if (ready <= 0) {
      kill(pid, SIGKILL);
      name.clear();
      break;
    }
    const ssize_t got = read(fds[0], buf.data(), buf.size());
    if (got <= 0) break;
    name.append(buf.data(), static_cast<size_t>(got));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? name : "";
}

}  // namespace

const char* presentPathName(PresentPath path) {
  switch (path) {
    case PresentPath::Gpu: return "gpu";
    case PresentPath::Software: return "software";
    case PresentPath::Auto: break;
  }
  return "auto";
}

bool parsePresentPath(const std::string& name, PresentPath& out) {
  for (PresentPath p : {PresentPath::Auto, PresentPath::Gpu, PresentPath::Software}) {
    if (name == presentPathName(p)) {
      out = p;
      return true;
    }
  }
  return false;
}

PresentPath probePresentPath(std::string& why) {
  const std::string name = glRendererName();
  if (name.empty()) {
    why = "no GL here";
    return PresentPath::Software;
  }
  why = "GL renderer is " + name;
  return softwareRenderer(name) ? PresentPath::Software : PresentPath::Gpu;
}

}  // namespace rt
