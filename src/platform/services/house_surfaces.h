// The house advert surfaces (banner strip, interstitial) and the rate popup: drawn above the
// UI layer from the ad service's and rate prompt's state, and taking presses before the UI.
#pragma once
#include "platform/base/math.h"

namespace rt {

class AdService;
class AssetCatalog;
class RatePrompt;
class World;
struct RenderList;

class HouseSurfaces {
 public:
  // `world` is where an advert's button sends its campaign's call (to the main camera).
  HouseSurfaces(AdService& ads, RatePrompt& rate, const AssetCatalog& assets, World& world)
      : ads_(ads), rate_(rate), assets_(assets), world_(world) {}

  // A press at a design-space screen point: true when a surface took it (close, Rate, Later,
  // or a press on the surface itself), so nothing under it sees the press.
  bool press(Vec2 screen);
  // The back key: true when a modal surface took it (the interstitial closes once its close
  // control shows, the rate popup is put off), so nothing under it sees the key.
  bool back();
  // Where a player presses to get a surface out of the way (the advert's close control once it
  // shows, or the rate popup's Later), as a design-space screen point; false when none is up.
  bool dismissPoint(Vec2& screen) const;
  // Append the visible surfaces to the UI part of the render list (after the scene's UI).
  void append(RenderList& list) const;

 private:
  void actOnAdvert();
  void closeAdvert();

  AdService& ads_;
  RatePrompt& rate_;
  const AssetCatalog& assets_;
  World& world_;
};

}  // namespace rt
