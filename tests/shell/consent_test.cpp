// The consent gate across runs: first start, the tap, and later starts with a kept data folder.
#include <gtest/gtest.h>

#include "shell/shell_fixture.h"

using namespace shelltest;

namespace {
constexpr int kMenu = 0;
constexpr int kSelection = 1;
constexpr int kLoading = 6;
const char* kGate = "ConsentGate";
const char* kAgree = "ConsentGate/panel/PolicyButton";
}  // namespace

TEST(Consent, FirstStartHoldsTheMenuUntilTheTap) {
  Shell g;
  g.open(kMenu);
  EXPECT_TRUE(g.active(kGate));
  EXPECT_TRUE(GameManager::Instance().ForPause);
  EXPECT_EQ(g.setting("ConsentSet"), 1);
  EXPECT_EQ(g.count(0, "ads", "op", "showBanner"), 0);
  EXPECT_EQ(g.count(0, "ads", "op", "init"), 0);

  // The gate covers the menu: an armed Play under it does not answer.
  g.stepFor(4.1);
  const size_t m = g.mark();
  g.click("play");
  EXPECT_EQ(g.clicks(m), 0);

  g.click(kAgree);
  EXPECT_EQ(g.setting("PolicyOff"), 100);
  EXPECT_FALSE(g.active(kGate));
  EXPECT_FALSE(GameManager::Instance().ForPause);
  EXPECT_EQ(g.count(m, "ads", "op", "init"), 1);
  EXPECT_TRUE(g->ads().initialised());
}

TEST(Consent, AGateStillShowingAfterAnotherWindowAgreedLetsThePlayerOn) {
  Shell g;
  g.open(kMenu);
  ASSERT_TRUE(g.active(kGate));
  g.setSetting("PolicyOff", 100);  // the other window's consent, arrived by a merge
  const size_t m = g.mark();
  g.click(kAgree);
  EXPECT_EQ(g.clicks(m), 1);
  EXPECT_FALSE(g.active(kGate));
  EXPECT_FALSE(GameManager::Instance().ForPause);
  EXPECT_EQ(g.setting("PolicyOff"), 100);
  EXPECT_TRUE(g->ads().initialised());
  g.stepFor(4.1);
  const size_t armed = g.mark();
  g.click("play");
  EXPECT_EQ(g.clicks(armed), 1);  // the menu under the gate answers now
}

TEST(Consent, ARestartKeepsPreferencesUnlocksAndConsent) {
  const std::string data = freshDataDir();
  {
    Shell g(data);
    g.open(kMenu);
    g.click(kAgree);
    g.stepFor(4.1);
    g.click("setting");
    g.click(kMusicButton);
    g.click(kVolumeButton);
    g.setSetting("honey", 1);  // as the empanadas' meal writes it
  }
  {
    Shell g(data);  // a new process on the same data folder
    g.open(kMenu);
    EXPECT_FALSE(g.active(kGate));
    EXPECT_FALSE(GameManager::Instance().ForPause);
    EXPECT_EQ(g.count(0, "ads", "op", "init"), 1);
    EXPECT_EQ(g.count(0, "ads", "op", "showBanner"), 1);
    EXPECT_TRUE(g->ads().bannerVisible());
    EXPECT_FLOAT_EQ(g.volume("BgS"), 0.0f);
    EXPECT_FLOAT_EQ(g.volume(kEffect), 0.0f);
    EXPECT_EQ(g.image(kVolumeButton), "sw_sound_off");
    EXPECT_EQ(g.image(kMusicButton), "sw_music_off");
    g.open(kSelection);
    EXPECT_FALSE(g.active("btn2"));
  }
}

TEST(Consent, TheLoadingScreenAsksForTheBannerBeforeConsentAndItShowsOnceAdsStart) {
  Shell g;
  g.open(kMenu);  // first start: no consent yet
  GameManager::Instance().loading = kSelection;
  const size_t m = g.mark();
  g.open(kLoading);
  EXPECT_EQ(g.count(m, "ads", "op", "showBanner"), 1);
  EXPECT_FALSE(g->ads().bannerVisible());
  EXPECT_FALSE(g.drawn("ad_banner_empanadas"));

  // The wish is remembered until the service starts; it promotes the one recipe open so far.
  g->ads().initialise();
  g.step();
  EXPECT_TRUE(g->ads().bannerVisible());
  EXPECT_TRUE(g.drawn("ad_banner_empanadas"));
  g.stepFor(4.0);
  EXPECT_FALSE(g.drawn("ad_banner_empanadas"));
}
