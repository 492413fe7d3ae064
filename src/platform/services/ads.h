// Advertising service and rate prompt, served locally: the game's own house adverts (a banner
// strip and a closable interstitial) and a rate popup of our own. No third-party SDK.
// Every call is traced. The front end draws their surfaces from the state below.
#pragma once
#include <string>

namespace rt {

class Trace;
class SettingsStore;
class SystemServices;

class AdService {
 public:
  AdService(Trace& trace, SettingsStore& settings, SystemServices& system)
      : trace_(trace), settings_(settings), system_(system) {}

  void initialise();
  void showBanner();
  void hideBanner();
  bool isInterstitialLoaded();
  void showInterstitial();
  void closeInterstitial();

  // Called every frame with unscaled seconds (loading happens in real time).
  void update(double realDt);

  bool initialised() const { return initialised_; }
  bool bannerVisible() const { return initialised_ && bannerWanted_; }
  bool interstitialVisible() const { return interstitialShown_; }
  double interstitialShownFor() const { return shownFor_; }  // close control appears after a delay
  bool personalised() const;  // "ConsentSet" == 1

  // What the house adverts promote, set by the game: the banner's and the interstitial's art,
  // and the by-name method (with its one integer) that a press on the banner or on the
  // interstitial's button sends to the main camera of the scene that is up. Without a method
  // the banner goes away when pressed; the interstitial closes on its button either way.
  struct Campaign {
    std::string banner = "ad_banner", interstitial = "ad_interstitial";
    std::string method;
    int arg = 0;
    // Sent the same way when the interstitial is closed (its close control or the back key).
    std::string closeMethod;
  };
  void setCampaign(Campaign c);
  const Campaign& campaign() const { return campaign_; }
  static constexpr double kLoadSeconds = 3.0;
  static constexpr double kCloseDelay = 1.5;

 private:
  Trace& trace_;
  SettingsStore& settings_;
  SystemServices& system_;
  bool initialised_ = false;
  bool bannerWanted_ = false;
  bool interstitialLoaded_ = false;
  bool interstitialShown_ = false;
  double sinceInit_ = 0;
  double shownFor_ = 0;
  Campaign campaign_;
};

class RatePrompt {
 public:
  RatePrompt(Trace& trace, SettingsStore& settings, SystemServices& system)
      : trace_(trace), settings_(settings), system_(system) {}
  void showIfConditionsAllow();
  void countEvent();
  void countStart();  // once per launch
  bool visible() const { return visible_; }
  void rate(const std::string& storeUrl);  // "Rate": opens the store link
  void later();                            // "Later": closes it
  // The store page the popup's "Rate" opens; the game sets it from its own package id.
  void setStoreUrl(const std::string& url) { storeUrl_ = url; }
  const std::string& storeUrl() const { return storeUrl_; }

 private:
  Trace& trace_;
  SettingsStore& settings_;
  SystemServices& system_;
  bool visible_ = false;
  bool shownThisRun_ = false;
  bool startCounted_ = false;
  std::string storeUrl_;
};

}  // namespace rt
