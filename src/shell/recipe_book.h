// The recipes the shell knows by scene: what opens each, where the player's meal of it is
// remembered, and the house advert art that promotes it.
#pragma once

namespace rt { class SettingsStore; }

struct RecipeEntry {
  int scene;                 // build index its selection card passes
  const char* unlockKey;     // set once the recipe before was eaten; none: always open
  const char* cookedKey;     // set once this recipe was eaten
  const char* impliedBy;     // an older key that also says it was eaten (the unlock it gave)
  const char* banner;        // advert art, as a recipe not yet cooked
  const char* interstitial;
  const char* bannerAgain;   // and as one to cook again
  const char* interstitialAgain;
};

// In the selection's order.
extern const RecipeEntry kRecipeBook[4];

const RecipeEntry* recipeAt(int scene);
bool recipeCooked(const rt::SettingsStore& s, const RecipeEntry& r);
// Remember that the recipe of this scene was eaten; other scenes are ignored.
void markCooked(rt::SettingsStore& s, int scene);
