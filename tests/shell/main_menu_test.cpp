// The main menu: arming after 4 s, Play, and the back key's order of panels.
#include <gtest/gtest.h>

#include "platform/scene/parts/animator.h"
#include "shell/shell_fixture.h"

using namespace shelltest;

namespace {
constexpr int kMenu = 0;
constexpr int kLoading = 6;

void openArmedMenu(Shell& g) {
  g.setSetting("PolicyOff", 100);
  g.open(kMenu);
  g.stepFor(4.1);
}
}  // namespace

TEST(MainMenu, StartSetsTheRunUp) {
  Shell g;
  g.setSetting("PolicyOff", 100);
  g->setTimeScale(0);
  GameManager::Instance().loading = 4;
  g.open(kMenu);
  EXPECT_FLOAT_EQ(g->timeScale(), 1.0f);
  EXPECT_FALSE(g->system().multiTouch());
  EXPECT_FALSE(g->system().screenSleep());
  EXPECT_EQ(GameManager::Instance().loading, 1);
  EXPECT_EQ(g.count(0, "ads", "op", "showBanner"), 1);
}

TEST(MainMenu, ButtonsArmAfterFourSeconds) {
  Shell g;
  g.setSetting("PolicyOff", 100);
  g.open(kMenu);
  const char* buttons[] = {"play", "setting", "rate", "policy"};
  for (const char* b : buttons) EXPECT_FALSE(g.interactable(b)) << b;
  EXPECT_FALSE(g.obj("play").animator()->enabled);
  // One Play control, and it shows it is not ready: dim at first, filling in as it arms.
  EXPECT_FALSE(g.world().find("play2").valid());
  const float dim = g.obj("play").color().a;
  EXPECT_LT(dim, 0.5f);

  g.stepFor(2.0);
  EXPECT_GT(g.obj("play").color().a, dim + 0.2f);
  EXPECT_LT(g.obj("play").color().a, 0.9f);
  const size_t m = g.mark();
  g.click("play");
  g.click("policy");
  g.stepFor(1.5);
  EXPECT_EQ(g.clicks(m), 0);
  EXPECT_FALSE(g.active("policypanel"));
  EXPECT_EQ(g->activeScene(), kMenu);

  g.stepFor(0.7);
  for (const char* b : buttons) EXPECT_TRUE(g.interactable(b)) << b;
  EXPECT_TRUE(g.obj("play").animator()->enabled);
  EXPECT_FLOAT_EQ(g.obj("play").color().a, 1.0f);
}

TEST(MainMenu, PlayAnimatesAndGoesToTheLoadingScreen) {
  Shell g;
  openArmedMenu(g);
  const size_t m = g.mark();
  g.click("play");
  EXPECT_EQ(g.clicks(m), 1);
  EXPECT_FALSE(g.interactable("play"));
  EXPECT_FALSE(g.obj("play").animator()->enabled);
  EXPECT_FALSE(g.active("setting"));
  EXPECT_FALSE(g.active("policy"));
  EXPECT_FALSE(g.active("rate"));
  EXPECT_TRUE(GameManager::Instance().ForEscape);
  EXPECT_EQ(g.count(m, "ads", "op", "hideBanner"), 1);

  float peak = 0;
  const rt::Obj play = g.obj("play");
  for (int i = 0; i < 30 && g->activeScene() == kMenu; ++i) {
    peak = std::max(peak, play.localScale().x);
    g.step();
  }
  EXPECT_NEAR(peak, 1.2f, 0.02f);
  g.stepFor(0.35);
  ASSERT_EQ(g->activeScene(), kLoading);
  EXPECT_EQ(GameManager::Instance().loading, 1);
}

TEST(MainMenu, BackKeyClosesPanelsInOrderWithTwoClicks) {
  Shell g;
  openArmedMenu(g);
  GameManager& gm = GameManager::Instance();

  // Nothing open: the quit panel toggles.
  for (const bool shown : {true, false, true}) {
    const size_t m = g.mark();
    g.back();
    EXPECT_EQ(g.active("escape_panel"), shown);
    EXPECT_EQ(g.clicks(m), 2);
  }
  g.click("escape_panel/panel/no");
  EXPECT_FALSE(g.active("escape_panel"));

  // The settings panel goes first.
  g.click("setting");
  ASSERT_TRUE(g.active(kPanel));
  size_t m = g.mark();
  g.back();
  EXPECT_FALSE(g.active(kPanel));
  EXPECT_FLOAT_EQ(g->timeScale(), 1.0f);
  EXPECT_FALSE(g.active("escape_panel"));
  EXPECT_EQ(g.clicks(m), 2);

  // Then the policy panel.
  g.click("policy");
  ASSERT_TRUE(g.active("policypanel"));
  m = g.mark();
  g.back();
  EXPECT_FALSE(g.active("policypanel"));
  EXPECT_FALSE(gm.ForEscape);
  EXPECT_FALSE(g.active("escape_panel"));
  EXPECT_EQ(g.clicks(m), 2);
}

TEST(MainMenu, PolicyIsRefusedWhileTheEscapeGuardIsSet) {
  Shell g;
  openArmedMenu(g);
  g.click("setting");
  // The policy button lies under the open panel; the guard holds for any caller.
  g.world().sendMessage(g.obj("MainMenu"), "policy_on");
  EXPECT_FALSE(g.active("policypanel"));
  g.click("SettingPanelPopup/panel/CloseButton");

  g.click("policy");
  EXPECT_TRUE(g.active("policypanel"));
  g.click("policypanel/panel/close");
  EXPECT_FALSE(g.active("policypanel"));

  g.click("play");
  g.world().sendMessage(g.obj("MainMenu"), "policy_on");
  EXPECT_FALSE(g.active("policypanel"));
}

TEST(MainMenu, QuitEndsTheRun) {
  Shell g;
  openArmedMenu(g);
  g.back();
  g.click("escape_panel/panel/yes");
  EXPECT_TRUE(g->quitRequested());
}

TEST(MainMenu, NothingOpensUnderTheConsentGateAndOnePanelShowsAtATime) {
  Shell g;  // first start: the gate shows
  g.open(kMenu);
  g.stepFor(4.1);
  size_t m = g.mark();
  g.back();
  g.back();
  EXPECT_FALSE(g.active("escape_panel"));
  EXPECT_FALSE(g.active(kPanel));
  EXPECT_EQ(g.clicks(m), 0);
  g.click("ConsentGate/panel/PolicyButton");
  EXPECT_FALSE(g.active("escape_panel"));

  // The quit and policy panels cover the gear.
  for (const char* panel : {"escape_panel", "policypanel"}) {
    SCOPED_TRACE(panel);
    if (std::string(panel) == "escape_panel") g.back(); else g.click("policy");
    ASSERT_TRUE(g.active(panel));
    g.click("setting");
    EXPECT_FALSE(g.active(kPanel));
    EXPECT_FLOAT_EQ(g->timeScale(), 1.0f);
    g.back();
    EXPECT_FALSE(g.active(panel));
  }
  g.click("setting");
  EXPECT_TRUE(g.active(kPanel));
}
