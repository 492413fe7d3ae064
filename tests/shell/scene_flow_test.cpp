// Moving between scenes: Home, Next, replay and the loading screen's hold, label and adverts.
#include <gtest/gtest.h>

#include "shell/SettingPopup.h"
#include "shell/shell_fixture.h"

using namespace shelltest;

namespace {
constexpr int kMenu = 0;
constexpr int kSelection = 1;
constexpr int kLoading = 6;

int scenesLoaded(Shell& g, size_t from, int index) {
  int n = 0;
  const auto& lines = g->trace().lines();
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].value("ev", "") == "scene" && lines[i].value("index", -1) == index) ++n;
  return n;
}

std::string loadingLabel(Shell& g) { return g.obj("Loading").sprite()->image; }
}  // namespace

TEST(SceneFlow, HomeFromTheOpenPanelGoesThroughTheLoadingScreenToTheMenu) {
  Shell g;
  g.open(kSelection);
  g.click("set_btn_main");
  ASSERT_FLOAT_EQ(g->timeScale(), 0.0f);

  const size_t m = g.mark();
  g.click("SettingPanelPopup/panel/HomeButton");
  EXPECT_FLOAT_EQ(g->timeScale(), 1.0f);
  EXPECT_FALSE(GameManager::Instance().ForPause);
  EXPECT_FALSE(GameManager::Instance().ForUI);
  EXPECT_FALSE(GameManager::Instance().ForEscape);
  EXPECT_EQ(GameManager::Instance().loading, 0);
  EXPECT_EQ(g.clicks(m), 1);

  g.stepFor(0.2);
  EXPECT_EQ(g->activeScene(), kSelection);
  g.stepFor(0.1);
  ASSERT_EQ(g->activeScene(), kLoading);
  EXPECT_EQ(g.clicks(m), 2);  // at the press, and again as the loading screen loads
  g.step();
  EXPECT_EQ(loadingLabel(g), "label_loading");
  EXPECT_FALSE(g.active("set_btn_main"));  // no settings on the loading screen

  g.stepFor(4.0);
  EXPECT_EQ(g->activeScene(), kLoading);
  g.stepFor(0.2);
  EXPECT_EQ(g->activeScene(), kMenu);
}

TEST(SceneFlow, NextAfterTheMealShowsTheAdvertLabelAndAsksForItAtTwoSeconds) {
  Shell g;
  g.open(kSelection);
  g->ads().initialise();
  g.stepFor(3.1);  // the first interstitial loads meanwhile
  GameManager::Instance().loading = 1;  // a recipe scene writes it when it starts
  g.world().sendMessage(g.obj("Main Camera"), "next_active");
  EXPECT_FALSE(g.active("set_btn_main"));
  EXPECT_TRUE(g.active("next_btn"));

  const size_t m = g.mark();
  g.click("next_btn");
  g.stepFor(0.1);
  EXPECT_EQ(g->activeScene(), kSelection);
  g.stepFor(0.1);
  ASSERT_EQ(g->activeScene(), kLoading);
  g.step();
  EXPECT_EQ(loadingLabel(g), "label_loading_ad");
  EXPECT_EQ(g.count(m, "ads", "op", "showBanner"), 1);
  EXPECT_EQ(g.count(m, "ads", "op", "showInterstitial"), 0);

  g.stepFor(1.9);
  EXPECT_EQ(g.count(m, "ads", "op", "showInterstitial"), 0);
  g.stepFor(0.2);
  EXPECT_EQ(g.count(m, "ads", "op", "showInterstitial"), 1);
  EXPECT_TRUE(g->ads().interstitialVisible());

  // The move on does not wait for the advert.
  g.stepFor(2.1);
  EXPECT_EQ(g->activeScene(), kSelection);
  EXPECT_EQ(g.count(m, "ads", "op", "hideBanner"), 1);
}

TEST(SceneFlow, LoadingScreenLabelFollowsTheTargetAndTheNetwork) {
  struct Case { const char* name; int target; bool online; bool adLoaded; const char* label; bool labelSet; int asked; };
  const Case cases[] = {
      {"selection, online, advert ready", 1, true, true, "label_loading_ad", true, 1},
      {"selection, online, no advert", 1, true, false, "label_loading", true, 1},
      {"selection, offline", 1, false, true, "label_loading", false, 0},
      {"a recipe", 2, true, true, "label_loading", true, 0},
      {"the menu", 0, true, true, "label_loading", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shell g;
    if (c.adLoaded) {
      g->ads().initialise();
      g.stepFor(3.1);
    }
    g->system().setOnline(c.online);
    GameManager::Instance().loading = c.target;
    const size_t m = g.mark();
    g.open(kLoading);
    EXPECT_EQ(loadingLabel(g), c.label);
    EXPECT_EQ(g.count(m, "sprite", "obj", "Loading") > 0, c.labelSet);
    EXPECT_EQ(g.count(m, "ads", "op", "isLoaded"), c.asked);
    EXPECT_EQ(g.count(m, "ads", "op", "showBanner"), 1);
    g.stepFor(2.1);
    EXPECT_EQ(g.count(m, "ads", "op", "showInterstitial"), c.online && c.adLoaded && c.target == 1 ? 1 : 0);
  }
}

TEST(SceneFlow, LoadingScreenRestoresTimeAndLeavesWithTheBarFull) {
  Shell g;
  g->setTimeScale(0);
  GameManager::Instance().ForPause = true;
  GameManager::Instance().loading = kMenu;
  g.open(kLoading);
  EXPECT_FLOAT_EQ(g->timeScale(), 1.0f);
  EXPECT_FALSE(GameManager::Instance().ForPause);
  const rt::Obj fill = g.obj("bar/bar_fill");
  EXPECT_LT(fill.localScale().x, 0.05f);
  g.stepFor(2.0);
  EXPECT_NEAR(fill.localScale().x, 2.0 / 4.15, 0.02);
  g.stepFor(2.1);
  EXPECT_GT(fill.localScale().x, 0.97f);
  g.stepFor(0.1);
  EXPECT_EQ(g->activeScene(), kMenu);
}

TEST(SceneFlow, ReplayReloadsTheSceneDirectly) {
  Shell g;
  g.open(kSelection);
  g.click("set_btn_main");
  const rt::Obj before = g.obj("Selection");
  const size_t m = g.mark();
  g.click("SettingPanelPopup/panel/ReplayButton");
  EXPECT_EQ(g->activeScene(), kSelection);
  EXPECT_EQ(scenesLoaded(g, m, kSelection), 1);
  EXPECT_EQ(scenesLoaded(g, m, kLoading), 0);
  EXPECT_EQ(g.count(m, "ads", "op", "showBanner"), 0);
  EXPECT_FALSE(before.valid());
  EXPECT_FLOAT_EQ(g->timeScale(), 1.0f);
  EXPECT_FALSE(GameManager::Instance().ForPause);
  EXPECT_FALSE(GameManager::Instance().ForUI);
  EXPECT_FALSE(GameManager::Instance().ForEscape);
  g.step();
  EXPECT_FALSE(g.active(kPanel));
}

// Replay in the middle of a step chain (found by the monkey: a knife stroke in the honey chilli,
// then replay) must not leave the new run of the recipe locked for ever.
TEST(SceneFlow, ReplayDuringAChainLeavesTheRestartedRecipePlayable) {
  Shell g;
  g.setSetting("PolicyOff", 100);
  g.open(2);
  GameManager::Instance().ForDrag = true;  // a chain is running
  g.click("set_btn_main");
  g.click("SettingPanelPopup/panel/ReplayButton");
  EXPECT_EQ(g->activeScene(), 2);
  EXPECT_FALSE(GameManager::Instance().ForDrag);
}

// Every frame of the way from the menu through the loading screen to the selection shows a
// started scene: the loading screen never flashes its gear or a full bar as the scene data has
// them before its components start.
TEST(SceneFlow, NoFrameShowsASceneBeforeItStarts) {
  Shell g;
  g.setSetting("PolicyOff", 100);
  g.open(0);
  g.stepFor(4.1);
  g.click("play");
  int loadingFrames = 0;
  for (int i = 0; i < 60 * 6 && g->activeScene() != 1; ++i) {
    g.step();
    if (g->activeScene() != 6) continue;
    ++loadingFrames;
    EXPECT_FALSE(g.drawn("btn_settings")) << "frame " << loadingFrames;
  }
  EXPECT_GT(loadingFrames, 200);
  EXPECT_EQ(g->activeScene(), 1);
}

namespace {
// A network the test controls: the next scene's files arrive when it says.
struct FakePackages : rt::ScenePackages::Source {
  rt::ScenePackages::Status now{false, false, 0};
  std::vector<int> requested;
  rt::ScenePackages::Status status(int) override { return now; }
  void request(int scene) override {
    if (requested.empty() || requested.back() != scene) requested.push_back(scene);
  }
  void retry(int) override {}
  void fetchRest() override { ++restAsked; }
  int restAsked = 0;
};
}  // namespace

// A slow network: the hold outlasts its 4 s until the next scene's files are in, the bar never
// ahead of the bytes that came nor of the time; a fast one looks exactly as without packages.
TEST(SceneFlow, LoadingScreenWaitsForTheNextScenesFilesWithTheBarShowingThem) {
  struct Case {
    const char* what;
    double at2, at5;  // the share of the bytes in at 2 s and at 5 s; 1 is ready
    double barAt2;
  };
  const Case cases[] = {
      {"fast: in from the start", 1.0, 1.0, 2.0 / 4.15},
      {"slow: a quarter at 2 s, most at 5 s", 0.25, 0.6, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shell g;
    auto owned = std::make_unique<FakePackages>();
    FakePackages& net = *owned;
    g->packages().setSource(std::move(owned));
    net.now = {c.at2 == 1.0, false, c.at2};
    GameManager::Instance().loading = 2;
    g.open(kLoading);
    ASSERT_EQ(net.requested, std::vector<int>{2});
    const rt::Obj fill = g.obj("bar/bar_fill");
    g.stepFor(2.0);
    EXPECT_NEAR(fill.localScale().x, c.barAt2, 0.02);
    net.now = {c.at5 == 1.0, false, c.at5};
    g.stepFor(3.0);
    EXPECT_EQ(g->activeScene(), c.at5 == 1.0 ? 2 : kLoading);
    if (c.at5 == 1.0) continue;
    EXPECT_NEAR(fill.localScale().x, c.at5, 0.02);
    // A fetch that gave up leaves the hold waiting (the page says so and offers a tap).
    net.now = {false, true, 0.6};
    g.stepFor(2.0);
    EXPECT_EQ(g->activeScene(), kLoading);
    net.now = {true, false, 1.0};
    g.stepFor(0.4);
    EXPECT_EQ(g->activeScene(), 2);
  }
}

// The rest of the game is fetched once the menu can be played, not while its first frames
// still compete with it.
TEST(SceneFlow, TheRestIsFetchedOnceTheMenuIsArmed) {
  Shell g;
  auto owned = std::make_unique<FakePackages>();
  FakePackages& net = *owned;
  g->packages().setSource(std::move(owned));
  g.open(kMenu);
  g.stepFor(3.8);
  EXPECT_EQ(net.restAsked, 0);
  g.stepFor(0.4);
  EXPECT_EQ(net.restAsked, 1);
}
