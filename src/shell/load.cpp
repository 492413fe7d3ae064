#include "shell/load.h"

#include "core/GameManager.h"
#include "platform/engine.h"
#include "shell/SettingPopup.h"
#include "shell/house_campaign.h"

namespace {
constexpr int kSelectionScene = 1;
constexpr double kHoldSeconds = 4.0;
constexpr double kAdSeconds = 2.0;
}  // namespace

void load::onStart() {
  startHouseCampaign(engine());
  engine().ads().showBanner();
  engine().setTimeScale(1);
  GameManager::Instance().ForPause = false;
  invoke("nextactive", kHoldSeconds);

  if (GameManager::Instance().loading == kSelectionScene) {
    // Offline the label stays as the scene drew it.
    if (!engine().system().networkReachable()) return;
    if (engine().ads().isInterstitialLoaded()) {
      Loading.setSprite(loadingadtext.name);
      invoke("ads", kAdSeconds);
    } else {
      Loading.setSprite(LoadingText.name);
    }
    return;
  }
  Loading.setSprite(LoadingText.name);
}

void load::ads() { engine().ads().showInterstitial(); }

void load::nextactive() {
  engine().ads().hideBanner();
  if (SettingPopup* set = world().mainCamera().get<SettingPopup>()) set->nextforload();
}

void load::loader() {
  Loading.setSprite(LoadingText.name);
  Loading.setActive(true);
}

void load::describe(rt::TypeBuilder<load>& b) {
  b.field("Loading", &load::Loading, rt::Needs::Sprite)
      .field("LoadingText", &load::LoadingText)
      .field("loadingadtext", &load::loadingadtext);
  b.method("ads", &load::ads).method("nextactive", &load::nextactive).method("loader", &load::loader);
}
