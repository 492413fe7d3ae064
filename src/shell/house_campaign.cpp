#include "shell/house_campaign.h"

#include "platform/services/ads.h"
#include "platform/engine.h"

namespace {

// The recipes an advert may promote, oldest first: the key that opens each (none: always
// open), the build index its selection card passes, and its advert art.
struct Promotion {
  const char* unlockKey;
  int scene;
  const char* banner;
  const char* interstitial;
};
constexpr Promotion kPromotions[] = {
    {nullptr, 2, "ad_banner_empanadas", "ad_interstitial_empanadas"},
    {"honey", 3, "ad_banner_honeychilli", "ad_interstitial_honeychilli"},
    {"sprout", 4, "ad_banner_eggroll", "ad_interstitial_eggroll"},
};

}  // namespace

void startHouseCampaign(rt::Engine& engine) {
  // A recipe still locked, or whose scene is not shipped, is never promised.
  const Promotion* best = nullptr;
  for (const Promotion& p : kPromotions) {
    const bool open = !p.unlockKey || engine.settings().getInt(p.unlockKey) == 1;
    if (open && engine.assets().scenePath(p.scene)) best = &p;
  }
  rt::AdService::Campaign c;  // nothing to promote: the plain adverts, which only close
  if (best) c = {best->banner, best->interstitial, "houseAdvert", best->scene};
  engine.ads().setCampaign(std::move(c));
}
