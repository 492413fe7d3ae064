// Choosing how the window presents: the GL renderer's name tells a real GPU from a software
// rasteriser, but asking for it loads the whole GL stack (tens of megabytes, and on a software
// GL a renderer that costs more than our own drawing). So a child process asks, and only the
// answer comes back. The answer depends only on the machine's GPUs and their drivers, so it
// is kept for the next start, and a machine without a GPU render node is not asked at all.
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
#include <string>
#include <vector>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/bounded_file.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/sdl_calls.h"  // last: SDL's functions from the opened library

namespace rt {

namespace {

// A GL driver that hangs on start must not hold the game up for long.
constexpr int kProbeTimeoutMs = 3000;

constexpr size_t kMaxCacheBytes = 4096;

// The machine's GPU render nodes ("renderD128 renderD129"), empty when it has none.
std::string renderNodes(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    if (const std::string n = it->path().filename().string(); n.rfind("renderD", 0) == 0) names.push_back(n);
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

// The cache holds three lines: the render nodes it was answered for, the path, the reason.
bool readCache(const std::string& file, const std::string& nodes, PresentPath& path, std::string& why) {
  std::string text, error;
  if (file.empty() || readBoundedFile(file, kMaxCacheBytes, text, error) != FileRead::Ok) return false;
  std::istringstream in(text);
  std::string forNodes, name;
  if (!std::getline(in, forNodes) || forNodes != nodes || !std::getline(in, name) || !std::getline(in, why))
    return false;
  if (!parsePresentPath(name, path) || path == PresentPath::Auto) return false;
  return true;
}

// Only a help for the next start: a folder that cannot be written costs that start the look.
void writeCache(const std::string& file, const std::string& nodes, PresentPath path, std::string why) {
  if (file.empty()) return;
  std::replace(why.begin(), why.end(), '\n', ' ');
  const std::string tmp = file + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << nodes << '\n' << presentPathName(path) << '\n' << why << '\n';
    if (!out) return;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) std::filesystem::remove(tmp, ec);
}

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
  if (!sdl::library().ok || SDL_Init(SDL_INIT_VIDEO) != 0) _exit(1);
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

PresentProbe::PresentProbe(std::string cacheFile, std::string renderNodeDir)
    : cacheFile_(std::move(cacheFile)), nodes_(renderNodes(renderNodeDir)) {
  if (nodes_.empty()) {
    // GL here could only be a software rasteriser, and ours draws for less.
    answered_ = true;
    why_ = "no GPU render node";
    return;
  }
  if (readCache(cacheFile_, nodes_, path_, why_)) {
    answered_ = true;
    why_ += ", as found at an earlier start";
    return;
  }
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
  looked_ = true;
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
    // A look cut short by the time limit is no answer about the machine: the next start looks again.
    if (looked_ && whole) writeCache(cacheFile_, nodes_, path_, why_);
  }
  why = why_;
  return path_;
}

}  // namespace rt
