/*
 * Drives the ad service and the rate prompt without a display or a real clock: time passes only
 * when a test feeds frames to update. The fixture's objects share one settings store, opened in a
 * fresh temporary folder, and one trace that keeps its lines in memory. Tests set stored counters
 * or make calls, then check visibility, stored values and the order of traced operations. A
 * further AdService or RatePrompt built on the same store stands for a new launch, which separates
 * what is remembered per object from what is saved.
 */
#include "platform/services/ads.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/services/services.h"
#include "platform/services/settings_store.h"
#include "platform/base/trace.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's inside this string's own buffer, so afterwards pattern holds the
    // real folder name.
    std::string pattern = (fs::temp_directory_path() / "ads_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_TRUE(settings.open(dir_));
    trace.keepLines(true);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Real time passes in frames, as the engine feeds it.
  void run(double seconds) {
    // Rounded rather than cut: 0.5 s is 30 frames even if the division gives slightly less than
    // 30.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) ads.update(kFrame);
  }
  std::vector<std::string> ops(const char* ev) const {
    std::vector<std::string> out;
    // Keeps the trace's order, so a test can compare the whole sequence of calls.
    for (const auto& l : trace.lines())
      if (l["ev"] == ev) out.push_back(l["op"]);
    return out;
  }

  std::string dir_;
  // Members are built in this order: trace, settings and system must stand above ads and rate,
  // whose initialisers take them.
  rt::Trace trace;
  rt::SettingsStore settings;
  rt::SystemServices system{trace};
  rt::AdService ads{trace, settings, system};
  rt::RatePrompt rate{trace, settings, system};
};

TEST_F(AdsTest, BannerWaitsForInitialiseAndShowsOnlyIfStillWanted) {
  ads.showBanner();
  EXPECT_FALSE(ads.bannerVisible());
  ads.initialise();
  EXPECT_TRUE(ads.bannerVisible());
  ads.hideBanner();
  EXPECT_FALSE(ads.bannerVisible());

  // The first service is already initialised, so a hide that comes before initialise needs a new
  // one.
  rt::AdService other(trace, settings, system);
  other.showBanner();
  other.hideBanner();
  other.initialise();
  EXPECT_FALSE(other.bannerVisible());
}

TEST_F(AdsTest, InterstitialLoadsAfterLoadSecondsOfOnlineTimeSinceInitialise) {
  EXPECT_FALSE(ads.isInterstitialLoaded());  // nothing requested yet
  run(10);
  EXPECT_FALSE(ads.isInterstitialLoaded());  // time before initialise does not count
  ads.initialise();
  run(rt::AdService::kLoadSeconds - 0.5);
  EXPECT_FALSE(ads.isInterstitialLoaded());
  system.setOnline(false);
  run(5);  // offline time does not count either
  EXPECT_FALSE(ads.isInterstitialLoaded());
  system.setOnline(true);
  ads.initialise();  // a second initialise restarts nothing
  // Together with the run before going offline this makes exactly kLoadSeconds; it suffices only
  // if the second initialise did not reset the count.
  run(0.5);
  EXPECT_TRUE(ads.isInterstitialLoaded());
  system.setOnline(false);
  EXPECT_FALSE(ads.isInterstitialLoaded());
  ads.showInterstitial();
  EXPECT_FALSE(ads.interstitialVisible());
}

TEST_F(AdsTest, ShownInterstitialIsConsumedAndTheNextLoadsAgain) {
  ads.showInterstitial();  // before initialise: nothing to show
  EXPECT_FALSE(ads.interstitialVisible());
  ads.initialise();
  ads.showInterstitial();  // still loading
  EXPECT_FALSE(ads.interstitialVisible());
  run(rt::AdService::kLoadSeconds);
  ASSERT_TRUE(ads.isInterstitialLoaded());
  ads.showInterstitial();
  EXPECT_TRUE(ads.interstitialVisible());
  EXPECT_FALSE(ads.isInterstitialLoaded());
  run(rt::AdService::kCloseDelay);
  EXPECT_NEAR(ads.interstitialShownFor(), rt::AdService::kCloseDelay, 1e-9);
  ads.closeInterstitial();
  EXPECT_FALSE(ads.interstitialVisible());
  // The next load counts from the moment the ad was shown, not closed: the time on screen is
  // subtracted here, leaving the total half a second short.
  run(rt::AdService::kLoadSeconds - rt::AdService::kCloseDelay - 0.5);
  EXPECT_FALSE(ads.isInterstitialLoaded());
  run(0.5);
  EXPECT_TRUE(ads.isInterstitialLoaded());
}

TEST_F(AdsTest, EveryCallIsTracedAndPersonalisedFollowsConsent) {
  EXPECT_FALSE(ads.personalised());
  settings.setInt("ConsentSet", 1);
  EXPECT_TRUE(ads.personalised());
  settings.setInt("ConsentSet", 0);
  EXPECT_FALSE(ads.personalised());

  ads.initialise();
  ads.initialise();
  ads.showBanner();
  ads.hideBanner();
  // Asking is traced too, and the show and close after it are logged although no ad has loaded.
  ads.isInterstitialLoaded();
  ads.showInterstitial();
  ads.closeInterstitial();
  EXPECT_EQ(ops("ads"), (std::vector<std::string>{"init", "init", "showBanner", "hideBanner", "isLoaded",
                                                  "showInterstitial", "closeInterstitial"}));
}

TEST_F(AdsTest, RatePromptShowsOnlyWhenItsConditionsHold) {
  struct Case { int starts, events, done, later; bool shows; };
  // The edges are 3 starts, 2 events, not done and fewer than 2 refusals: 2 starts or 1 event is
  // one short, and one refusal still lets it show.
  const Case cases[] = {
      {3, 2, 0, 0, true},  {2, 2, 0, 0, false}, {3, 1, 0, 0, false}, {9, 9, 0, 1, true},
      {9, 9, 0, 2, false}, {9, 9, 1, 0, false}, {0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.starts << "," << c.events << "," << c.done << "," << c.later);
    settings.setInt("RateStarts", c.starts);
    settings.setInt("RateEvents", c.events);
    settings.setInt("RateDone", c.done);
    settings.setInt("RateLater", c.later);
    // A prompt shows at most once per object, so each case needs its own.
    rt::RatePrompt prompt(trace, settings, system);
    prompt.showIfConditionsAllow();
    EXPECT_EQ(prompt.visible(), c.shows);
  }
}

TEST_F(AdsTest, StartsCountOncePerLaunchAndEventsEveryTime) {
  rate.countStart();
  rate.countStart();
  EXPECT_EQ(settings.getInt("RateStarts"), 1);
  rt::RatePrompt nextLaunch(trace, settings, system);
  nextLaunch.countStart();
  EXPECT_EQ(settings.getInt("RateStarts"), 2);
  rate.countEvent();
  rate.countEvent();
  EXPECT_EQ(settings.getInt("RateEvents"), 2);
  // Three starts are traced but only two stored: the repeated call in one launch is logged without
  // being counted.
  EXPECT_EQ(ops("rate"), (std::vector<std::string>{"start", "start", "start", "event", "event"}));
}

TEST_F(AdsTest, RatingOpensTheStoreOnceAndEndsThePromptForGood) {
  settings.setInt("RateStarts", 3);
  settings.setInt("RateEvents", 2);
  rate.showIfConditionsAllow();
  ASSERT_TRUE(rate.visible());
  rate.rate("market://details?id=cook");
  rate.rate("market://details?id=cook");  // a late second tap
  EXPECT_FALSE(rate.visible());
  EXPECT_EQ(settings.getInt("RateDone"), 1);
  int urls = 0;
  for (const auto& l : trace.lines())
    if (l["ev"] == "url") {
      ++urls;
      EXPECT_EQ(l["url"], "market://details?id=cook");
    }
  // Two taps, one traced URL: the second finds the prompt already closed.
  EXPECT_EQ(urls, 1);
  rate.showIfConditionsAllow();
  EXPECT_FALSE(rate.visible());
}

TEST_F(AdsTest, DecliningTwiceEndsThePrompt) {
  settings.setInt("RateStarts", 3);
  settings.setInt("RateEvents", 2);
  rate.showIfConditionsAllow();
  rate.later();
  rate.later();  // closed already: not a second answer
  EXPECT_EQ(settings.getInt("RateLater"), 1);
  rate.showIfConditionsAllow();  // once a run
  // One refusal would still allow it, so what keeps it hidden here is this object's own memory of
  // having shown.
  EXPECT_FALSE(rate.visible());
  rt::RatePrompt nextRun(trace, settings, system);
  nextRun.showIfConditionsAllow();
  ASSERT_TRUE(nextRun.visible());
  nextRun.later();
  EXPECT_EQ(settings.getInt("RateLater"), 2);
  rt::RatePrompt runAfter(trace, settings, system);
  runAfter.showIfConditionsAllow();
  EXPECT_FALSE(runAfter.visible());
  // The stored count of two refusals alone ends the prompt; the done flag stays for players who
  // rated.
  EXPECT_EQ(settings.getInt("RateDone"), 0);
}

}  // namespace
