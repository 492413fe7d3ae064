// System services the game asks of the platform: quit, open a URL, network reachability,
// multi-touch and screen-sleep switches. Every call is traced.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace rt {

class Trace;

class SystemServices {
 public:
  explicit SystemServices(Trace& trace) : trace_(trace) {}
  virtual ~SystemServices();

  void quit();                            // the frame loop ends after this frame
  bool quitRequested() const { return quit_; }
  // Hands the URL to the desktop's opener as one argument, never through a shell.
  void openUrl(const std::string& url);
  bool networkReachable() const { return online_; }
  void setOnline(bool on);
  void setMultiTouch(bool on);
  bool multiTouch() const { return multiTouch_; }
  void setScreenSleep(bool allowed);
  bool screenSleep() const { return screenSleep_; }
  // Headless runs record URLs instead of launching an opener.
  void setLaunchUrls(bool on) { launchUrls_ = on; }
  // A back end with its own way to open links (the browser's) replaces the desktop opener.
  void setUrlOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }

 private:
  Trace& trace_;
  bool quit_ = false;
  bool online_ = true;
  bool multiTouch_ = true;
  bool screenSleep_ = true;
  bool launchUrls_ = false;
  std::function<void(const std::string&)> opener_;
  std::vector<int> openers_;  // spawned opener processes not yet reaped
};

}  // namespace rt
