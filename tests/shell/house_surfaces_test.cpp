// The house advert surfaces and the rate popup: drawn over the scene, and taking presses
// before anything under them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/services/house_surfaces.h"
#include "shell/shell_fixture.h"

using namespace shelltest;

namespace {
constexpr int kSelection = 1;
const char* kEmpanadas = "SelectCanvas/select/empanadas";

// An interstitial loaded and on screen over the selection.
void showInterstitial(Shell& g) {
  g->ads().initialise();
  g.stepFor(3.1);
  g->ads().showInterstitial();
  g.step();
  ASSERT_TRUE(g->ads().interstitialVisible());
}

rt::Vec2 centreOf(Shell& g, const char* path) {
  rt::Vec2 c, s;
  g->uiRect(g.obj(path), c, s);
  return c;
}
}  // namespace

TEST(HouseSurfaces, BannerIsDrawnAtTheBottomWhileWanted) {
  Shell g;
  g.open(kSelection);
  g->ads().initialise();
  g->ads().showBanner();
  g.step();
  rt::Vec2 at;
  ASSERT_TRUE(g.drawn("ad_banner", &at));
  EXPECT_GT(at.y, rt::kDesignHeight / 2);
  g->ads().hideBanner();
  g.step();
  EXPECT_FALSE(g.drawn("ad_banner"));
}

TEST(HouseSurfaces, InterstitialSwallowsPressesAndClosesOnlyByItsButton) {
  Shell g;
  g.open(kSelection);
  showInterstitial(g);
  EXPECT_TRUE(g.drawn("ad_interstitial"));
  EXPECT_FALSE(g.drawn("btn_ad_close"));  // not before the delay

  // A press on a recipe card under the advert reaches nothing.
  const size_t m = g.mark();
  g.tap(centreOf(g, kEmpanadas));
  EXPECT_EQ(g.count(m, "sound", "clip", "select"), 0);
  EXPECT_EQ(GameManager::Instance().loading, 0);

  g.stepFor(1.5);
  rt::Vec2 close;
  ASSERT_TRUE(g.drawn("btn_ad_close", &close));
  g.tap(centreOf(g, kEmpanadas));
  EXPECT_TRUE(g->ads().interstitialVisible());
  g.tap(close);
  EXPECT_FALSE(g->ads().interstitialVisible());
  EXPECT_EQ(g.count(m, "ads", "op", "closeInterstitial"), 1);
  EXPECT_EQ(g.count(m, "sound", "clip", "select"), 0);

  // Gone: the cards answer again.
  g.tap(centreOf(g, kEmpanadas));
  EXPECT_EQ(g.count(m, "sound", "clip", "select"), 1);
}

TEST(HouseSurfaces, RatePopupButtonsRateOrPutOff) {
  struct Case { const char* button; const char* op; bool opensStore; };
  const Case cases[] = {{"btn_rate_now", "rate", true}, {"btn_later", "later", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Shell g;
    g.setSetting("RateStarts", 3);
    g.setSetting("RateEvents", 2);
    g.open(kSelection);
    g->ratePrompt().showIfConditionsAllow();
    g.step();
    ASSERT_TRUE(g->ratePrompt().visible());
    ASSERT_TRUE(g.drawn("panel_rate"));

    // Beside its buttons the popup takes the press and keeps open.
    const size_t m = g.mark();
    g.tap(centreOf(g, kEmpanadas));
    EXPECT_TRUE(g->ratePrompt().visible());
    EXPECT_EQ(g.count(m, "sound", "clip", "select"), 0);

    rt::Vec2 at;
    ASSERT_TRUE(g.drawn(c.button, &at));
    g.tap(at);
    EXPECT_FALSE(g->ratePrompt().visible());
    EXPECT_FALSE(g.drawn("panel_rate"));
    EXPECT_EQ(g.count(m, "rate", "op", c.op), 1);
    const auto urls = g.events("url");
    EXPECT_EQ(urls.size(), c.opensStore ? 1u : 0u);
    if (c.opensStore && !urls.empty()) {
      EXPECT_EQ(urls[0]["url"], "market://details?id=com.happycooking.kitchen");
    }
  }
}

namespace {
constexpr int kMenu = 0, kLoading = 6, kEmpanadasScene = 2, kHoneyScene = 3;
const rt::Vec2 kBanner{rt::kDesignWidth / 2, rt::kDesignHeight - 75};        // the strip
const rt::Vec2 kPlayNow{rt::kDesignWidth / 2 + 490, rt::kDesignHeight / 2 + 234};  // its button
}  // namespace

// The adverts promise only what the player can open: the newest recipe unlocked whose scene
// ships.
TEST(HouseAdverts, TheyPromoteTheNewestRecipeThePlayerCanOpen) {
  struct Case { int honey, sprout; const char* banner; };
  const Case cases[] = {{0, 0, "ad_banner_empanadas"},
                        {1, 0, "ad_banner_honeychilli"},
                        {1, 1, "ad_banner_eggroll"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.banner);
    Shell g;
    g.setSetting("PolicyOff", 100);
    g.setSetting("honey", c.honey);
    g.setSetting("sprout", c.sprout);
    g.open(kMenu);
    g->ads().initialise();
    g.step();
    EXPECT_TRUE(g.drawn(c.banner));
    GameManager::Instance().loading = 1;
    g.open(kLoading);
    EXPECT_TRUE(g.drawn(c.banner));
  }
}

// They promote what the player has yet to cook, never the recipe already loading, and once all
// is cooked they offer one again in words that say so.
TEST(HouseAdverts, TheyPromoteWhatIsLeftToCookAndNeverWhatIsLoading) {
  struct Case { int scene, loading; std::vector<const char*> eaten; const char* banner; };
  const Case cases[] = {
      {kLoading, kHoneyScene, {"honey"}, "ad_banner_meat"},
      {kMenu, 1, {"honey", "sprout", "cooked_eggroll"}, "ad_banner_meat"},
      {kMenu, 1, {"honey", "sprout", "cooked_eggroll", "cooked_meat"}, "ad_banner_empanadas_again"},
      {kLoading, kEmpanadasScene, {"honey", "sprout", "cooked_eggroll", "cooked_meat"},
       "ad_banner_honeychilli_again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.banner);
    Shell g;
    g.setSetting("PolicyOff", 100);
    for (const char* k : c.eaten) g.setSetting(k, 1);
    g->ads().initialise();
    GameManager::Instance().loading = c.loading;
    g.open(c.scene);
    g->ads().showBanner();
    g.step();
    EXPECT_TRUE(g.drawn(c.banner));
    EXPECT_NE(g->ads().campaign().arg, c.loading);
  }
}

// COOK IT on the menu's banner goes to the recipe through the loading screen; on the loading
// screen the hold ends there instead.
TEST(HouseAdverts, TheBannerTakesThePlayerToTheRecipe) {
  Shell g;
  g.setSetting("PolicyOff", 100);
  g.setSetting("honey", 1);
  g.open(kMenu);
  g->ads().initialise();
  g.stepFor(0.5);
  const size_t m = g.mark();
  g.tap(kBanner);
  EXPECT_EQ(g.clicks(m), 1);
  EXPECT_EQ(GameManager::Instance().loading, kHoneyScene);
  g.stepFor(0.3);
  ASSERT_EQ(g->activeScene(), kLoading);
  g.stepFor(4.3);
  EXPECT_EQ(g->activeScene(), kHoneyScene);

  GameManager::Instance().loading = 0;  // Home, say
  g.open(kLoading);
  g.stepFor(1.0);
  g.tap(kBanner);
  EXPECT_EQ(g->activeScene(), kLoading);
  g.stepFor(3.3);
  EXPECT_EQ(g->activeScene(), kHoneyScene);
}

// PLAY NOW on the interstitial closes it and the loading screen goes to the recipe.
TEST(HouseAdverts, PlayNowClosesTheInterstitialAndGoesToTheRecipe) {
  Shell g;
  g.setSetting("PolicyOff", 100);
  g->ads().initialise();
  g.stepFor(3.1);  // one interstitial is loaded
  GameManager::Instance().loading = 1;
  g.open(kLoading);
  g.stepFor(2.1);
  ASSERT_TRUE(g.drawn("ad_interstitial_empanadas"));
  g.tap(kPlayNow);
  EXPECT_FALSE(g->ads().interstitialVisible());
  EXPECT_EQ(GameManager::Instance().loading, kEmpanadasScene);
  g.stepFor(2.2);
  EXPECT_EQ(g->activeScene(), kEmpanadasScene);
}

// With no campaign set the plain adverts' buttons close them.
TEST(HouseAdverts, WithoutACampaignTheButtonsClose) {
  Shell g;
  g.open(kSelection);
  showInterstitial(g);
  g->ads().showBanner();
  g.tap(kPlayNow);
  EXPECT_FALSE(g->ads().interstitialVisible());
  EXPECT_TRUE(g->ads().bannerVisible());
  g.tap(kBanner);
  EXPECT_FALSE(g->ads().bannerVisible());
  EXPECT_EQ(g->activeScene(), kSelection);
}

// The back key goes to what covers the game first: an advert closes once it can be closed, the
// rate popup is put off; the settings panel does not open under either.
TEST(HouseSurfaces, TheBackKeyClosesWhatCoversTheGameFirst) {
  Shell g;
  g.open(kSelection);
  showInterstitial(g);
  g.back();  // before its close control shows: the advert stays
  EXPECT_TRUE(g->ads().interstitialVisible());
  EXPECT_FALSE(g.active(kPanel));
  g.world().sendMessage(g.world().mainCamera(), "focusLost");
  EXPECT_FALSE(g.active(kPanel));
  g.stepFor(1.5);
  g.back();
  EXPECT_FALSE(g->ads().interstitialVisible());
  EXPECT_FALSE(g.active(kPanel));

  g.setSetting("RateStarts", 3);
  g.setSetting("RateEvents", 2);
  g->ratePrompt().showIfConditionsAllow();
  ASSERT_TRUE(g->ratePrompt().visible());
  g.back();
  EXPECT_FALSE(g->ratePrompt().visible());
  EXPECT_FALSE(g.active(kPanel));
  g.back();  // nothing covers the game now: the back key opens the panel
  EXPECT_TRUE(g.active(kPanel));
}

// Closing the interstitial clicks like every other button, by its close control or the back key.
TEST(HouseAdverts, ClosingTheInterstitialClicks) {
  for (bool byBack : {false, true}) {
    SCOPED_TRACE(byBack ? "back key" : "close control");
    Shell g;
    g.setSetting("PolicyOff", 100);
    g->ads().initialise();
    g.stepFor(3.1);
    GameManager::Instance().loading = 1;
    g.open(kLoading);
    g.stepFor(3.7);  // the advert is up and its close control shows
    ASSERT_TRUE(g->ads().interstitialVisible());
    const size_t m = g.mark();
    rt::Vec2 close;
    ASSERT_TRUE(g->houseSurfaces().dismissPoint(close));
    if (byBack) g.back();
    else g.tap(close);
    EXPECT_FALSE(g->ads().interstitialVisible());
    EXPECT_EQ(g.clicks(m), 1);
  }
}
