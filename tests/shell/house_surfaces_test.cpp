// The house advert surfaces and the rate popup: drawn over the scene, and taking presses
// before anything under them.
#include <gtest/gtest.h>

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
