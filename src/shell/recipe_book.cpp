/*
 * Ties each recipe's scene index to its saved keys and advert art, so selection, adverts and saved
 * progress read one table.
 */
#include "shell/recipe_book.h"

#include "platform/services/settings_store.h"

// Row order matters: the house campaign promotes the first row that qualifies.
const RecipeEntry kRecipeBook[4] = {
    {2, nullptr, "cooked_empanadas", "honey", "ad_banner_empanadas", "ad_interstitial_empanadas",
     "ad_banner_empanadas_again", "ad_interstitial_empanadas_again"},
    {3, "honey", "cooked_honeychilli", "sprout", "ad_banner_honeychilli", "ad_interstitial_honeychilli",
     "ad_banner_honeychilli_again", "ad_interstitial_honeychilli_again"},
    {4, "sprout", "cooked_eggroll", nullptr, "ad_banner_eggroll", "ad_interstitial_eggroll",
     "ad_banner_eggroll_again", "ad_interstitial_eggroll_again"},
    {5, nullptr, "cooked_meat", nullptr, "ad_banner_meat", "ad_interstitial_meat", "ad_banner_meat_again",
     "ad_interstitial_meat_again"},
};

const RecipeEntry* recipeAt(int scene) {
  for (const RecipeEntry& r : kRecipeBook)
    if (r.scene == scene) return &r;
  return nullptr;
}

bool recipeCooked(const rt::SettingsStore& s, const RecipeEntry& r) {
  // With cooked_honeychilli at 0 but sprout at 1, scene 3 still counts as cooked.
  return s.getInt(r.cookedKey) == 1 || (r.impliedBy && s.getInt(r.impliedBy) == 1);
}

void markCooked(rt::SettingsStore& s, int scene) {
  const RecipeEntry* r = recipeAt(scene);
  // Eating a recipe again writes nothing, since its key already holds 1.
  if (r && s.getInt(r->cookedKey) != 1) s.setInt(r->cookedKey, 1);
}
