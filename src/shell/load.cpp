#include "shell/load.h"

#include "core/GameManager.h"
#include "platform/engine.h"
#include "shell/SettingPopup.h"
#include "shell/house_campaign.h"

namespace {
constexpr int kSelectionScene = 1;
constexpr double kHoldSeconds = 4.0;
constexpr double kAdSeconds = 2.0;
// How often a hold that outlasts its time looks again whether the next scene has arrived.
constexpr double kWaitStep = 0.1;
}  // namespace

void load::onStart() {
  startHouseCampaign(engine());
  // What the next scene draws is fetched during the hold (on the desktop it is all here).
  engine().packages().request(GameManager::Instance().loading);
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
  // On a slow network the hold goes on, the bar showing what has come, until the next scene's
  // files are here; a fetch that gave up says so on the page, and a tap there tries again.
  const int next = GameManager::Instance().loading;
  if (!engine().packages().status(next).ready) {
    // Asked again: an advert's tap may have changed the target during the hold.
    engine().packages().request(next);
    invoke("nextactive", kWaitStep);
    return;
  }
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
