#include "shell/house_campaign.h"

#include "core/GameManager.h"
#include "platform/services/ads.h"
#include "platform/engine.h"
#include "shell/recipe_book.h"

void startHouseCampaign(rt::Engine& engine) {
  const rt::SettingsStore& s = engine.settings();
  // Never the recipe already on its way (the loading screen's target).
  const int loading = GameManager::Instance().loading;
  const RecipeEntry* fresh = nullptr;
  const RecipeEntry* again = nullptr;
  for (const RecipeEntry& r : kRecipeBook) {
    // A recipe still locked, or whose scene is not shipped, is never promised.
    const bool open = !r.unlockKey || s.getInt(r.unlockKey) == 1;
    if (!open || r.scene == loading || !engine.assets().scenePath(r.scene)) continue;
    if (!recipeCooked(s, r)) {
      if (!fresh) fresh = &r;
    } else if (!again) {
      again = &r;
    }
  }
  rt::AdService::Campaign c;  // nothing to promote: the plain adverts, which only close
  const RecipeEntry* promoted = fresh ? fresh : again;
  if (promoted) {
    c.banner = fresh ? fresh->banner : again->bannerAgain;
    c.interstitial = fresh ? fresh->interstitial : again->interstitialAgain;
    c.method = "houseAdvert";
    c.arg = promoted->scene;
  }
  c.closeMethod = "advertClosed";  // its close clicks like every other button
  engine.ads().setCampaign(std::move(c));
}
