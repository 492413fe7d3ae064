// The recipe selection: unlocks from the store, the rate prompt, and a pick.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/parts/particles.h"
#include "shell/shell_fixture.h"

using namespace shelltest;
namespace fs = std::filesystem;

namespace {
constexpr int kSelection = 1;
constexpr int kLoading = 6;
const char* kEmpanadas = "SelectCanvas/select/empanadas";
const char* kHoney = "SelectCanvas/select/honeychilli";
const char* kEggRoll = "SelectCanvas/select/eggroll";
const char* kMeat = "SelectCanvas/select/meat";

bool particlesPlaying(Shell& g) { return g.obj("parti").particles()->playing; }

// The game's assets with a build list that also ships every recipe scene (stand-ins), so the
// unlocks can be seen to open the buttons.
std::string assetsWithAllRecipes() {
  const fs::path src = COOKGAME_ASSET_DIR;
  const fs::path dst = fs::path(freshDataDir()) / "assets";
  fs::copy(src, dst, fs::copy_options::recursive);
  std::ofstream(dst / "scenes" / "build.json")
      << R"({"0": "mainmenu.json", "1": "selection.json", "2": "loading.json", "3": "loading.json",
             "4": "loading.json", "5": "loading.json", "6": "loading.json"})";
  return dst.string();
}
}  // namespace

TEST(Selection, UnlocksFollowTheStoredKeys) {
  struct Case { int honey, sprout; bool lock2, lock3, stars; int rateAsked; };
  const Case cases[] = {
      {0, 0, true, true, false, 0},
      {1, 0, false, true, true, 0},
      {1, 1, false, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "honey " << c.honey << " sprout " << c.sprout);
    Shell g;
    g.setSetting("honey", c.honey);
    g.setSetting("sprout", c.sprout);
    GameManager::Instance().ForDrag = true;
    GameManager::Instance().loading = 3;
    g.open(kSelection);
    EXPECT_EQ(g.active("btn2"), c.lock2);
    EXPECT_EQ(g.active("btn3"), c.lock3);
    EXPECT_EQ(particlesPlaying(g), c.stars);
    EXPECT_EQ(g.count(0, "rate", "op", "show"), c.rateAsked);
    EXPECT_EQ(g.count(0, "rate", "op", "event"), c.rateAsked);
    // The empanadas and the meat are open from the start.
    EXPECT_TRUE(g.interactable(kEmpanadas));
    EXPECT_TRUE(g.interactable(kMeat));
    // The honey chilli and the egg roll open once unlocked.
    EXPECT_EQ(g.interactable(kHoney), c.honey == 1);
    EXPECT_EQ(g.interactable(kEggRoll), c.sprout == 1);
    EXPECT_FALSE(GameManager::Instance().ForDrag);
    EXPECT_EQ(GameManager::Instance().loading, 0);
  }
}

TEST(Selection, UnlockedRecipesWithAShippedSceneOpen) {
  struct Case { int honey, sprout; bool honeyOn, eggOn; };
  const Case cases[] = {{0, 0, false, false}, {1, 0, true, false}, {1, 1, true, true}};
  const std::string assets = assetsWithAllRecipes();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "honey " << c.honey << " sprout " << c.sprout);
    Shell g{freshDataDir(), assets};
    g.setSetting("honey", c.honey);
    g.setSetting("sprout", c.sprout);
    g.open(kSelection);
    EXPECT_TRUE(g.interactable(kEmpanadas));
    EXPECT_EQ(g.interactable(kHoney), c.honeyOn);
    EXPECT_EQ(g.interactable(kEggRoll), c.eggOn);
    EXPECT_TRUE(g.interactable(kMeat));  // nothing in the game locks it
  }
}

TEST(Selection, RatePromptIsAskedAtEveryStartOnceSproutIsSet) {
  Shell g;
  g.setSetting("honey", 1);
  g.setSetting("sprout", 1);
  g.open(kSelection);
  g.open(kSelection);
  EXPECT_EQ(g.count(0, "rate", "op", "show"), 2);
  EXPECT_EQ(g.setting("RateEvents"), 2);
}

TEST(Selection, APickGoesThroughThePlainLoadingScreen) {
  Shell g;
  g->ads().initialise();
  g.stepFor(3.1);  // an interstitial is ready, but a pick never shows one
  g.open(kSelection);
  const size_t m = g.mark();
  g.click(kEmpanadas);
  EXPECT_EQ(g.count(m, "sound", "clip", "select"), 1);
  EXPECT_FALSE(g.active("set_btn_main"));
  EXPECT_EQ(GameManager::Instance().loading, 2);
  for (const char* b : {kEmpanadas, kHoney, kEggRoll, kMeat}) EXPECT_FALSE(g.interactable(b)) << b;

  g.stepFor(0.9);
  EXPECT_EQ(g->activeScene(), kSelection);
  g.stepFor(0.2);
  ASSERT_EQ(g->activeScene(), kLoading);
  g.step();
  EXPECT_EQ(g.obj("Loading").sprite()->image, "label_loading");
  EXPECT_EQ(g.count(m, "ads", "op", "isLoaded"), 0);
}

TEST(Selection, ATapOnALockShakesTheCardWithAKnockAndOpensNothing) {
  Shell g;
  g.open(kSelection);
  const rt::Vec3 home = g.obj(kHoney).localPosition();
  const size_t m = g.mark();
  g.click(std::string(kHoney) + "/btn2");
  EXPECT_EQ(g.count(m, "sound", "clip", "locked"), 1);
  g.stepFor(0.07);
  EXPECT_GT(std::abs(g.obj(kHoney).localPosition().x - home.x), 5.0f);
  g.click(std::string(kHoney) + "/btn2");  // again mid-shake: it starts over from home
  EXPECT_EQ(g.count(m, "sound", "clip", "locked"), 2);
  g.stepFor(0.4);
  EXPECT_NEAR(g.obj(kHoney).localPosition().x, home.x, 1e-3);
  EXPECT_EQ(g.count(m, "sound", "clip", "select"), 0);
  EXPECT_EQ(GameManager::Instance().loading, 0);
  g.stepFor(1.0);
  EXPECT_EQ(g->activeScene(), kSelection);
}

TEST(Selection, ARecipeJustOpenedIsMarkedNewTheFirstTimeOnly) {
  const std::string data = freshDataDir(), assets = assetsWithAllRecipes();
  {
    Shell g{data, assets};
    g.open(kSelection);  // nothing open yet: no mark
    EXPECT_FALSE(g.active("new2"));
    g.setSetting("honey", 1);
    g.open(kSelection);
    EXPECT_TRUE(g.active("new2"));
    EXPECT_FALSE(g.active("new3"));
    EXPECT_EQ(g.count(0, "sound", "clip", "unlocked"), 1);
  }
  Shell g{data, assets};  // the next run remembers it was seen
  g.setSetting("sprout", 1);
  g.open(kSelection);
  EXPECT_FALSE(g.active("new2"));
  EXPECT_TRUE(g.active("new3"));
  g.open(kSelection);
  EXPECT_FALSE(g.active("new3"));
  EXPECT_EQ(g.count(0, "sound", "clip", "unlocked"), 1);
}

namespace {
const rt::Vec2 kPlayNow{rt::kDesignWidth / 2 + 490, rt::kDesignHeight / 2 + 234};

// Next after a meal: the loading screen with its interstitial, and the selection loads under it.
void toSelectionUnderTheAdvert(Shell& g) {
  g.setSetting("PolicyOff", 100);
  g->ads().initialise();
  g.stepFor(3.1);  // an interstitial is loaded
  GameManager::Instance().loading = 1;
  g.open(kLoading);
  for (int i = 0; i < 600 && g->activeScene() != kSelection; ++i) g.step();
  ASSERT_EQ(g->activeScene(), kSelection);
  ASSERT_TRUE(g->ads().interstitialVisible());
}
}  // namespace

// The unlock's moment waits until the player can see the selection: under the advert there are
// no stars, no chime and no "New!"; closing it brings them. Left by the advert's PLAY NOW, the
// card was never seen and keeps its "New!" for next time. A visit an advert covered asks for no
// rating.
TEST(Selection, TheUnlockIsRevealedWhenTheSelectionIsFirstSeen) {
  for (bool playNow : {true, false}) {
    SCOPED_TRACE(playNow ? "PLAY NOW" : "advert closed");
    const std::string data = freshDataDir();
    {
      Shell g{data};
      g.setSetting("honey", 1);
      g.setSetting("sprout", 1);
      g.setSetting("RateStarts", 3);
      g.setSetting("RateEvents", 2);
      toSelectionUnderTheAdvert(g);
      g.stepFor(0.5);
      EXPECT_FALSE(particlesPlaying(g));
      EXPECT_FALSE(g.active("new2"));
      EXPECT_EQ(g.count(0, "sound", "clip", "unlocked"), 0);
      if (playNow) {
        g.stepFor(1.5);
        g.tap(kPlayNow);
        g.stepFor(0.5);
        EXPECT_EQ(g->activeScene(), kLoading);
        EXPECT_EQ(g.setting("honeySeen"), 0);
      } else {
        g.stepFor(1.5);
        const size_t m = g.mark();
        g.back();  // the advert closes
        ASSERT_FALSE(g->ads().interstitialVisible());
        EXPECT_TRUE(particlesPlaying(g));
        EXPECT_TRUE(g.active("new2"));
        EXPECT_TRUE(g.active("new3"));
        EXPECT_EQ(g.count(m, "sound", "clip", "unlocked"), 2);
        EXPECT_EQ(g.setting("honeySeen"), 1);
        EXPECT_FALSE(g->ratePrompt().visible());
      }
    }
    if (playNow) {  // the next run shows the badge it never showed
      Shell g{data};
      g.open(kSelection);
      EXPECT_TRUE(g.active("new2"));
      EXPECT_EQ(g.count(0, "sound", "clip", "unlocked"), 2);
      EXPECT_EQ(g.setting("honeySeen"), 1);
    }
  }
}

// The rate prompt comes at most once a run, whatever the player answered.
TEST(Selection, TheRatePromptShowsAtMostOnceARun) {
  Shell g;
  g.setSetting("honey", 1);
  g.setSetting("sprout", 1);
  g.setSetting("RateStarts", 3);
  g.setSetting("RateEvents", 2);
  g.open(kSelection);
  ASSERT_TRUE(g->ratePrompt().visible());
  g->ratePrompt().later();
  g.stepFor(300);
  g.open(kSelection);
  EXPECT_FALSE(g->ratePrompt().visible());
}

// Where the player stands: a recipe eaten once carries its "Cooked" ribbon (an unlock it gave
// says so too, for stores older than the ribbons), and a tapped lock says what to cook first.
TEST(Selection, CardsShowWhatWasCookedAndWhatALockWaitsFor) {
  struct Case { std::vector<const char*> keys; std::vector<bool> cooked; };
  const Case cases[] = {{{}, {false, false, false, false}},
                        {{"honey"}, {true, false, false, false}},
                        {{"cooked_meat", "cooked_empanadas"}, {true, false, false, true}},
                        {{"honey", "sprout", "cooked_eggroll"}, {true, true, true, false}}};
  const char* cards[] = {kEmpanadas, kHoney, kEggRoll, kMeat};
  for (const Case& c : cases) {
    Shell g;
    for (const char* k : c.keys) g.setSetting(k, 1);
    g.open(kSelection);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(g.active(std::string(cards[i]) + "/cooked"), c.cooked[i]) << cards[i];
  }

  Shell g;
  g.open(kSelection);
  for (const char* card : {kHoney, kEggRoll}) {
    SCOPED_TRACE(card);
    const std::string bubble = std::string(card) + (card == kHoney ? "/first2" : "/first3");
    EXPECT_FALSE(g.active(bubble));
    g.click(std::string(card) + (card == kHoney ? "/btn2" : "/btn3"));
    EXPECT_TRUE(g.active(bubble));
    g.stepFor(1.5);
    EXPECT_TRUE(g.active(bubble));
    g.stepFor(0.6);
    EXPECT_FALSE(g.active(bubble));
  }
}
