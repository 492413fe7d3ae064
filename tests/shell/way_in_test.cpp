// Every way into a recipe leaves it playable: from each way in, the player bot cooks the recipe
// to the meal. The meal before leaves the interaction lock set (its last chain never releases
// it), so each way starts from there.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "shell/shell_fixture.h"

using namespace shelltest;

namespace {
constexpr int kSelection = 1, kLoading = 6;
const rt::Vec2 kBanner{rt::kDesignWidth / 2, rt::kDesignHeight - 75};
const rt::Vec2 kPlayNow{rt::kDesignWidth / 2 + 490, rt::kDesignHeight / 2 + 234};

enum class Way { SceneStart, Selection, Next, Replay, PlayNow, CookIt };
const char* name(Way w) {
  switch (w) {
    case Way::SceneStart: return "--scene";
    case Way::Selection: return "selection";
    case Way::Next: return "Next";
    case Way::Replay: return "replay";
    case Way::PlayNow: return "PLAY NOW";
    case Way::CookIt: return "COOK IT";
  }
  return "";
}

struct Recipe {
  int scene;
  const char* card;
  const char* cookedKey;  // what the meal leaves in the store
};
const Recipe kRecipes[] = {{2, "SelectCanvas/select/empanadas", "cooked_empanadas"},
                           {3, "SelectCanvas/select/honeychilli", "cooked_honeychilli"},
                           {4, "SelectCanvas/select/eggroll", "cooked_eggroll"},
                           {5, "SelectCanvas/select/meat", "cooked_meat"}};

// The house adverts of the loading screen up now promote `scene`.
void promote(Shell& g, int scene) {
  rt::AdService::Campaign c;
  c.method = "houseAdvert";
  c.arg = scene;
  g->ads().setCampaign(c);
}

bool stepUntil(Shell& g, int scene, double seconds) {
  for (double t = 0; t < seconds && g->activeScene() != scene; t += Shell::kDt) g.step();
  return g->activeScene() == scene;
}

// Go into `r` the way `w`, from a state in which a meal was just eaten.
void enter(Shell& g, Way w, const Recipe& r) {
  GameManager& gm = GameManager::Instance();
  switch (w) {
    case Way::SceneStart:  // a fresh process
      g.open(r.scene);
      return;
    case Way::Selection:
      gm.ForDrag = true;
      g.open(kSelection);
      g.stepFor(0.2);
      g.click(r.card);
      break;
    case Way::Next:
      gm.ForDrag = true;
      gm.loading = 1;
      g.open(kLoading);
      ASSERT_TRUE(stepUntil(g, kSelection, 5));
      g.stepFor(0.2);
      g.click(r.card);
      break;
    case Way::Replay:
      g.open(r.scene);
      g.stepFor(1.0);
      gm.ForDrag = true;  // a chain under way
      g.world().sendMessage(g.world().mainCamera(), "re");
      break;
    case Way::PlayNow:
      gm.ForDrag = true;
      g->ads().initialise();
      g.stepFor(3.1);  // an interstitial is loaded
      gm.loading = 1;
      g.open(kLoading);
      promote(g, r.scene);
      g.stepFor(2.1);
      ASSERT_TRUE(g->ads().interstitialVisible());
      g.tap(kPlayNow);
      break;
    case Way::CookIt:
      gm.ForDrag = true;
      g->ads().initialise();
      gm.loading = 1;
      g.open(kLoading);
      promote(g, r.scene);
      g.stepFor(0.5);
      g.tap(kBanner);
      break;
  }
  ASSERT_TRUE(stepUntil(g, r.scene, 6)) << "still in scene " << g->activeScene();
}
// The bot plays from here until the meal is eaten.
void cookToTheMeal(Shell& g) {
  app::Autoplay bot(*g, 60);
  for (int k = 0; k < 60 * 300 && !bot.done() && !bot.failed(); ++k) {
    const size_t seen = g.mark();
    rt::InputFrame in;
    bot.step(in);
    g->frame(Shell::kDt, in);
    if (g.count(seen, "sound", "clip", "lvlwin") > 0) break;
  }
  EXPECT_FALSE(bot.failed()) << bot.failure();
}
}  // namespace

TEST(WayIn, EveryWayIntoEveryRecipeLetsTheBotCookItToTheMeal) {
  for (const Recipe& r : kRecipes)
    for (Way w : {Way::SceneStart, Way::Selection, Way::Next, Way::Replay, Way::PlayNow, Way::CookIt}) {
      SCOPED_TRACE(std::string(name(w)) + " into scene " + std::to_string(r.scene));
      Shell g;
      g.setSetting("PolicyOff", 100);
      g.setSetting("honey", 1);
      g.setSetting("sprout", 1);
      enter(g, w, r);
      if (::testing::Test::HasFatalFailure()) return;
      const size_t from = g.mark();
      cookToTheMeal(g);
      EXPECT_EQ(g.count(from, "sound", "clip", "lvlwin"), 1);
      EXPECT_EQ(g.setting(r.cookedKey), 1);
    }
}

// Every win screen has one rule for the back key: it leads on as Next does, and never opens the
// panel (the egg roll keeps its gear there).
TEST(WinScreen, TheBackKeyLeadsOnAsNextDoesInEveryRecipe) {
  for (const Recipe& r : kRecipes) {
    SCOPED_TRACE(r.scene);
    Shell g;
    g.setSetting("PolicyOff", 100);
    g.open(r.scene);
    cookToTheMeal(g);
    for (int i = 0; i < 300 && !g.active("next_btn"); ++i) g.step();
    ASSERT_TRUE(g.active("next_btn"));
    g.back();
    EXPECT_FALSE(g.active(kPanel));
    ASSERT_TRUE(stepUntil(g, kLoading, 0.5));
    EXPECT_EQ(GameManager::Instance().loading, 1);
  }
}
