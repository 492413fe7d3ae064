#include "shell/setting_keys.h"

#include "platform/services/settings_store.h"
#include "shell/recipe_book.h"

void declareSettingKeys(rt::SettingsStore& store) {
  // A damaged "IsFirstTime" still means a first start happened: keep the player's switches.
  store.declare("IsFirstTime", 0, 1, 1);
  store.declare("Music", 0, 1, 1);
  store.declare("Volume", 0, 1, 1);
  // Consent and unlocks fall back to "not given" / "locked": asking again is safe, guessing is not.
  // The gate knows "agreed" (100); any other value, the fallback 0 among them, is "not yet" and
  // the gate's tap agrees. The fallback must be an allowed value, or every later save would
  // keep the repaired file aside as damaged again.
  store.declare("PolicyOff", 0, 100, 0);
  store.declare("ConsentSet", 0, 1, 0);
  store.declare("honey", 0, 1, 0);
  store.declare("sprout", 0, 1, 0);
  // The "New!" marks: a damaged one counts as seen, so an old unlock is not announced again.
  store.declare("honeySeen", 0, 1, 1);
  store.declare("sproutSeen", 0, 1, 1);
  // Meals eaten, for the selection's "cooked" marks and the adverts: a damaged one counts as not
  // cooked, which only shows a mark less.
  for (const RecipeEntry& r : kRecipeBook) store.declare(r.cookedKey, 0, 1, 0);
}
