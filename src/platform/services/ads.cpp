#include "platform/services/ads.h"

#include <limits>
#include <utility>

#include "platform/services/services.h"
#include "platform/services/settings_store.h"
#include "platform/base/trace.h"

namespace rt {

namespace {

// Frame times summed in floating point fall a hair short of round numbers (180 x 1/60).
constexpr double kTimeSlack = 1e-9;

void traceAds(Trace& trace, const char* op, nlohmann::json extra = nlohmann::json::object()) {
  extra["op"] = op;
  trace.emit("ads", std::move(extra));
}

void traceRate(Trace& trace, const char* op, nlohmann::json extra = nlohmann::json::object()) {
  extra["op"] = op;
  trace.emit("rate", std::move(extra));
}

void increment(SettingsStore& settings, const char* key) {
  const int v = settings.getInt(key);
  if (v < std::numeric_limits<int>::max()) settings.setInt(key, v + 1);
}

}  // namespace

// ---- AdService ----------------------------------------------------------------------------

void AdService::initialise() {
  traceAds(trace_, "init");
  if (initialised_) return;
  initialised_ = true;
  // The first interstitial starts loading now; sinceInit_ counts its online loading time.
  sinceInit_ = 0;
  interstitialLoaded_ = false;
}

void AdService::showBanner() {
  traceAds(trace_, "showBanner");
  bannerWanted_ = true;
}

void AdService::hideBanner() {
  traceAds(trace_, "hideBanner");
  bannerWanted_ = false;
}

bool AdService::isInterstitialLoaded() {
  const bool loaded = initialised_ && interstitialLoaded_ && system_.networkReachable();
  traceAds(trace_, "isLoaded", {{"loaded", loaded}});
  return loaded;
}

void AdService::showInterstitial() {
  traceAds(trace_, "showInterstitial");
  if (!initialised_ || interstitialShown_) return;
  if (interstitialLoaded_ && system_.networkReachable()) {
    interstitialShown_ = true;
    shownFor_ = 0;
    // Shown once; the next one loads from now on.
    interstitialLoaded_ = false;
    sinceInit_ = 0;
  }
  // Not loaded: one is always loading while the network is there (update), so there is no
  // separate request to start.
}

void AdService::closeInterstitial() {
  traceAds(trace_, "closeInterstitial");
  interstitialShown_ = false;
  shownFor_ = 0;
}

void AdService::update(double realDt) {
  if (!(realDt > 0)) return;
  if (interstitialShown_) shownFor_ += realDt;
  if (!initialised_ || interstitialLoaded_) return;
  // Loading needs the network; offline time does not count towards it.
  if (!system_.networkReachable()) return;
  sinceInit_ += realDt;
  if (sinceInit_ + kTimeSlack >= kLoadSeconds) interstitialLoaded_ = true;
}

bool AdService::personalised() const { return settings_.getInt("ConsentSet") == 1; }

void AdService::setCampaign(Campaign c) {
  traceAds(trace_, "campaign", {{"banner", c.banner}, {"interstitial", c.interstitial},
                                {"method", c.method}, {"arg", c.arg}});
  campaign_ = std::move(c);
}

// ---- RatePrompt ---------------------------------------------------------------------------

namespace {
constexpr const char* kStarts = "RateStarts";
constexpr const char* kEvents = "RateEvents";
constexpr const char* kDone = "RateDone";
constexpr const char* kLater = "RateLater";
constexpr int kMinStarts = 3;
constexpr int kMinEvents = 2;
constexpr int kMaxLater = 2;
}  // namespace

void RatePrompt::showIfConditionsAllow() {
  // Ask only players who came back a few times, never twice in one run, and stop asking once
  // they answered for good.
  const bool allowed = !shownThisRun_ && settings_.getInt(kStarts) >= kMinStarts && settings_.getInt(kEvents) >= kMinEvents &&
                       settings_.getInt(kDone) != 1 && settings_.getInt(kLater) < kMaxLater;
  if (allowed) visible_ = shownThisRun_ = true;
  traceRate(trace_, "show", {{"visible", visible_}});
}

void RatePrompt::countEvent() {
  traceRate(trace_, "event");
  increment(settings_, kEvents);
}

void RatePrompt::countStart() {
  traceRate(trace_, "start");
  if (startCounted_) return;
  startCounted_ = true;
  increment(settings_, kStarts);
}

void RatePrompt::rate(const std::string& storeUrl) {
  traceRate(trace_, "rate");
  // A late second tap on a closed popup must not open the store twice.
  if (!visible_) return;
  visible_ = false;
  settings_.setInt(kDone, 1);
  system_.openUrl(storeUrl);
}

void RatePrompt::later() {
  traceRate(trace_, "later");
  if (!visible_) return;
  visible_ = false;
  increment(settings_, kLater);
}

}  // namespace rt
