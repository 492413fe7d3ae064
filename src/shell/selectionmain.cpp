#include "shell/selectionmain.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/engine.h"
#include "platform/ui_element.h"
#include "shell/SettingPopup.h"

namespace {
constexpr int kLoadingScene = 6;
constexpr double kPickSeconds = 1.0;
}  // namespace

void selectionmain::onStart() {
  // Leaving without a pick goes back to the main menu.
  GameManager::Instance().loading = 0;
  rt::SettingsStore& s = engine().settings();
  if (s.getInt("honey") == 1) unlock(1, btn2);
  if (s.getInt("sprout") == 1) {
    unlock(2, btn3);
    engine().ratePrompt().showIfConditionsAllow();
    engine().ratePrompt().countEvent();
  }
  GameManager::Instance().ForDrag = false;
}

void selectionmain::selection(int x) {
  playEffect(&SoundManager::select);
  if (SettingPopup* set = world().mainCamera().get<SettingPopup>()) set->set_btn_main.setActive(false);
  GameManager::Instance().loading = x;
  for (const rt::Obj& b : select) b.setInteractable(false);
  invoke("load", kPickSeconds);
}

void selectionmain::load() { engine().loadScene(kLoadingScene); }

void selectionmain::unlock(size_t entry, rt::Obj lock) {
  if (entry < select.size()) {
    const rt::Obj& b = select[entry];
    // A recipe whose scene is not shipped yet stays dead, unlocked or not: a tap would go
    // through the loading screen to nothing.
    if (targetInBuild(b)) b.setInteractable(true);
    b.setActive(true);
  }
  lock.setActive(false);
  parti.playParticles();
}

bool selectionmain::targetInBuild(rt::Obj button) const {
  const rt::Button* b = button.button();
  if (!b) return false;
  for (const rt::ClickBinding& c : b->onClick)
    if (c.method == "selection" && c.arg && !engine().assets().scenePath(*c.arg)) return false;
  return true;
}

void selectionmain::describe(rt::TypeBuilder<selectionmain>& b) {
  b.field("select", &selectionmain::select, rt::Needs::Button)
      .field("parti", &selectionmain::parti, rt::Needs::Particles)
      .field("btn2", &selectionmain::btn2)
      .field("btn3", &selectionmain::btn3);
  b.method("selection", &selectionmain::selection).method("load", &selectionmain::load);
}
