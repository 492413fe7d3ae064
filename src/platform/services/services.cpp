#include "platform/services/services.h"

#include <fcntl.h>
#ifndef COOKGAME_NO_PROCESSES
#include <spawn.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/trace.h"

extern char** environ;

namespace rt {

namespace {

// Collects openers that have finished, so none lingers as a zombie; never blocks.
void reapFinished(std::vector<int>& pids) {
  std::erase_if(pids, [](int pid) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

}  // namespace

SystemServices::~SystemServices() { reapFinished(openers_); }

void SystemServices::quit() {
  quit_ = true;
  trace_.emit("quit");
}

void SystemServices::setOnline(bool on) {
  online_ = on;
  trace_.emit("online", {{"on", on}});
}

void SystemServices::setMultiTouch(bool on) {
  multiTouch_ = on;
  trace_.emit("multitouch", {{"on", on}});
}

void SystemServices::setScreenSleep(bool allowed) {
  screenSleep_ = allowed;
  trace_.emit("screensleep", {{"allowed", allowed}});
}

void SystemServices::openUrl(const std::string& url) {
  trace_.emit("url", {{"url", url}});
  reapFinished(openers_);
  if (!launchUrls_) return;
  if (opener_) {
    opener_(url);
    return;
  }
#ifdef COOKGAME_NO_PROCESSES
  std::fprintf(stderr, "openUrl: no opener here; open %s by hand\n", url.c_str());
#else

  // The URL is one argv entry of the opener: no shell ever sees it.
  std::string prog = "xdg-open";
  std::string arg = url;
  char* argv[] = {prog.data(), arg.data(), nullptr};

  // The opener's chatter must not land in a trace written to stdout.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, prog.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    std::fprintf(stderr, "openUrl: could not start xdg-open (%s); open %s by hand\n", std::strerror(rc),
                 url.c_str());
    return;
  }
  openers_.push_back(pid);
#endif
}

}  // namespace rt
