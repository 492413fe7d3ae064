#include "platform/services/house_surfaces.h"

#include <algorithm>
#include <cmath>

#include "platform/base/design_space.h"
#include "platform/load/assets.h"
#include "platform/render/render_list.h"
#include "platform/scene/world.h"
#include "platform/services/ads.h"

namespace rt {

namespace {

// One rectangle of a surface in design pixels (origin centre, y up).
struct Rect {
  Vec2 centre;
  Vec2 size;
  bool contains(Vec2 p) const {
    return std::abs(p.x - centre.x) <= size.x / 2 && std::abs(p.y - centre.y) <= size.y / 2;
  }
};

// Sizes used when the art has none of its own yet; the art is drawn at design pixels.
Vec2 imageSize(const AssetCatalog& assets, const char* name, Vec2 fallback) {
  const ImageInfo* img = assets.image(name);
  if (!img || img->width <= 0 || img->height <= 0) return fallback;
  return {static_cast<float>(img->width), static_cast<float>(img->height)};
}

constexpr Vec2 kScreen{kDesignWidth, kDesignHeight};

// A finger needs about 44 CSS px on a 390 px high phone held sideways: 122 design pixels. A
// button drawn smaller takes presses over that much around its centre.
constexpr float kMinTouch = 124;
Rect touchArea(Rect r) { return {r.centre, {std::max(r.size.x, kMinTouch), std::max(r.size.y, kMinTouch)}}; }

Rect bannerRect(const AssetCatalog& a, const AdService& ads) {
  const Vec2 s = imageSize(a, ads.campaign().banner.c_str(), {1280, 150});
  return {{0, -kDesignHeight / 2 + s.y / 2}, s};
}
Rect interstitialRect() { return {{0, 0}, kScreen}; }
// The interstitial's own button ("PLAY NOW"): every interstitial's art draws it here.
Rect adActionRect() { return {{490, -234}, {500, 124}}; }
Rect adCloseRect(const AssetCatalog& a) {
  const Vec2 s = imageSize(a, "btn_ad_close", {110, 110});
  const float margin = 40;
  return {{kDesignWidth / 2 - margin - s.x / 2, kDesignHeight / 2 - margin - s.y / 2}, s};
}
Rect ratePanelRect(const AssetCatalog& a) { return {{0, 0}, imageSize(a, "panel_rate", {900, 600})}; }
Rect rateButtonRect(const AssetCatalog& a, const char* name, float x) {
  const Rect panel = ratePanelRect(a);
  const Vec2 s = imageSize(a, name, {300, 120});
  return {{x, panel.centre.y - panel.size.y / 2 + 60 + s.y / 2}, s};
}
Rect rateNowRect(const AssetCatalog& a) { return rateButtonRect(a, "btn_rate_now", -200); }
Rect laterRect(const AssetCatalog& a) { return rateButtonRect(a, "btn_later", 200); }

bool closeShown(const AdService& ads) {
  return ads.interstitialShownFor() >= AdService::kCloseDelay;
}

void push(RenderList& list, const AssetCatalog& assets, const char* image, const Rect& r,
          Color color = {}) {
  const ImageInfo* img = assets.image(image);
  DrawItem d;
  d.image = img ? img->index : -1;
  d.xf = Affine{r.size.x, 0, 0, r.size.y, r.centre.x, r.centre.y};
  d.color = color;
  list.ui.push_back(d);
}

void pushDim(RenderList& list, float alpha) {
  DrawItem d;
  d.image = -1;
  d.xf = Affine{kScreen.x, 0, 0, kScreen.y, 0, 0};
  d.color = {0, 0, 0, alpha};
  list.ui.push_back(d);
}

}  // namespace

// The advert's button was pressed: what the campaign asks for, sent to the scene that is up.
void HouseSurfaces::actOnAdvert() {
  const AdService::Campaign& c = ads_.campaign();
  if (Obj cam = world_.mainCamera(); cam && !c.method.empty()) world_.sendMessage(cam, c.method, c.arg);
}

// The interstitial closed by the player: the campaign hears of it too.
void HouseSurfaces::closeAdvert() {
  ads_.closeInterstitial();
  const AdService::Campaign& c = ads_.campaign();
  if (Obj cam = world_.mainCamera(); cam && !c.closeMethod.empty()) world_.sendMessage(cam, c.closeMethod);
}

bool HouseSurfaces::press(Vec2 screen) {
  const AssetCatalog& assets = assets_;
  AdService& ads = ads_;
  RatePrompt& rate = rate_;
  // Input comes top-left, y down; the surfaces are laid out from the centre, y up.
  const Vec2 p = screenToCentred(screen);

  // Topmost first: the interstitial covers everything, then the rate popup, then the banner.
  if (ads.interstitialVisible()) {
    if (closeShown(ads) && touchArea(adCloseRect(assets)).contains(p)) {
      closeAdvert();
    } else if (adActionRect().contains(p)) {  // closes it, and goes where it says if it can
      ads.closeInterstitial();
      actOnAdvert();
    }
    return true;
  }
  if (rate.visible()) {
    // The popup is modal: a press beside its buttons goes nowhere.
    if (touchArea(rateNowRect(assets)).contains(p)) rate.rate(rate.storeUrl());
    else if (touchArea(laterRect(assets)).contains(p)) rate.later();
    return true;
  }
  if (ads.bannerVisible() && bannerRect(assets, ads).contains(p)) {
    // The whole strip is the advert's button.
    if (ads.campaign().method.empty()) ads.hideBanner();
    else actOnAdvert();
    return true;
  }
  return false;
}

bool HouseSurfaces::back() {
  if (ads_.interstitialVisible()) {
    if (closeShown(ads_)) closeAdvert();
    return true;
  }
  if (rate_.visible()) {
    rate_.later();
    return true;
  }
  return false;
}

bool HouseSurfaces::dismissPoint(Vec2& screen) const {
  Rect r;
  if (ads_.interstitialVisible()) {
    if (!closeShown(ads_)) return false;
    r = adCloseRect(assets_);
  } else if (rate_.visible()) {
    r = laterRect(assets_);
  } else {
    return false;
  }
  screen = centredToScreen(r.centre);
  return true;
}

void HouseSurfaces::append(RenderList& list) const {
  const AssetCatalog& assets = assets_;
  const AdService& ads = ads_;
  const RatePrompt& rate = rate_;

  if (ads.bannerVisible()) push(list, assets, ads.campaign().banner.c_str(), bannerRect(assets, ads));
  if (rate.visible()) {
    pushDim(list, 0.5f);
    push(list, assets, "panel_rate", ratePanelRect(assets));
    push(list, assets, "btn_rate_now", rateNowRect(assets));
    push(list, assets, "btn_later", laterRect(assets));
  }
  if (ads.interstitialVisible()) {
    push(list, assets, ads.campaign().interstitial.c_str(), interstitialRect());
    if (closeShown(ads)) push(list, assets, "btn_ad_close", adCloseRect(assets));
  }
}

}  // namespace rt
