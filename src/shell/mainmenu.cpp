#include "shell/mainmenu.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/engine.h"
#include "shell/SettingPopup.h"
#include "shell/house_campaign.h"

namespace {
constexpr int kLoadingScene = 6;
constexpr int kSelectionScene = 1;
constexpr double kArmSeconds = 4.0;
constexpr float kArmingAlpha = 0.35f;  // Play's opacity as the menu starts arming
constexpr float kPressScale = 1.2f;
constexpr double kPressStep = 0.2;
}  // namespace

void mainmenu::onStart() {
  if (SettingPopup* s = world().mainCamera().get<SettingPopup>()) {
    set = s->id();
    s->backKeyTaken = true;  // the menu answers it with its own order of panels
  }
  engine().setTimeScale(1);
  // One finger at a time, and a phone that never dims mid-recipe: for the whole run.
  engine().system().setMultiTouch(false);
  engine().system().setScreenSleep(false);
  GameManager::Instance().loading = kSelectionScene;
  startHouseCampaign(engine());
  if (engine().settings().getInt("PolicyOff") == 100) engine().ads().showBanner();
  setMenuInteractable(false);
  armFrom_ = engine().gameTime();
  showArming();
  invoke("StartGame", kArmSeconds);
}

// While the menu arms, Play fades in from dim: it shows it is not ready yet, and when.
void mainmenu::showArming() {
  const double t = armed_ ? 1.0 : std::min(1.0, (engine().gameTime() - armFrom_) / kArmSeconds);
  play.setColor({1, 1, 1, kArmingAlpha + (1 - kArmingAlpha) * static_cast<float>(t)});
}

void mainmenu::onUpdate() {
  if (!armed_) showArming();
  if (!engine().input().backKey) return;
  GameManager& gm = GameManager::Instance();
  const bool settingsOpen = set_panel.activeSelf() && gm.ForEscape;
  // Besides the settings panel only the consent gate holds the pause: while it shows, nothing
  // under it may open.
  if (gm.ForPause && !settingsOpen) return;
  if (settingsOpen) {
    if (SettingPopup* s = settings()) s->settingPanelClose();
  } else if (policypanel.activeSelf()) {
    policy_off();
  } else if (escape_panel.activeSelf()) {
    noQuit();
  } else {
    quit_panel();
  }
  // Every case clicked already; the back key always answers with a second one.
  playEffect(&SoundManager::buttonClick);
}

void mainmenu::playfunc() {
  play.setInteractable(false);
  play2.setInteractable(false);
  playEffect(&SoundManager::buttonClick);
  play.setAnimatorEnabled(false);
  if (SettingPopup* s = settings()) s->set_btn_main.setActive(false);
  policy.setActive(false);
  rate.setActive(false);
  engine().ads().hideBanner();
  GameManager::Instance().ForEscape = true;
  tweens().scale(play, kPressScale, kPressStep).onComplete(this, [this] {
    tweens().scale(play, 1.0f, kPressStep).onComplete(this, [this] { invoke("load", kPressStep); });
  });
}

void mainmenu::load() { engine().loadScene(kLoadingScene); }

void mainmenu::policy_on() {
  if (GameManager::Instance().ForEscape) return;
  playEffect(&SoundManager::buttonClick);
  policypanel.setActive(true);
}

void mainmenu::policy_off() {
  GameManager::Instance().ForEscape = false;
  playEffect(&SoundManager::buttonClick);
  policypanel.setActive(false);
}

void mainmenu::quit_panel() {
  escape_panel.setActive(true);
  playEffect(&SoundManager::buttonClick);
}

void mainmenu::noQuit() {
  escape_panel.setActive(false);
  GameManager::Instance().ForEscape = false;
  playEffect(&SoundManager::buttonClick);
}

void mainmenu::Quit() {
  engine().system().quit();
  playEffect(&SoundManager::buttonClick);
}

void mainmenu::on_set_on() { GameManager::Instance().ForEscape = false; }

void mainmenu::StartGame() {
  // The menu can be played: the browser fetches the rest of the game behind it.
  engine().packages().fetchRest();
  armed_ = true;
  showArming();
  play.setAnimatorEnabled(true);
  setMenuInteractable(true);
}

void mainmenu::play_active() { play.setInteractable(true); }

void mainmenu::setMenuInteractable(bool on) {
  for (const rt::Obj& o : {play, play2, setting, rate, policy}) o.setInteractable(on);
}

SettingPopup* mainmenu::settings() const {
  return dynamic_cast<SettingPopup*>(world().component(set));
}

void mainmenu::describe(rt::TypeBuilder<mainmenu>& b) {
  b.field("policypanel", &mainmenu::policypanel)
      .field("escape_panel", &mainmenu::escape_panel)
      .field("set_panel", &mainmenu::set_panel)
      .field("rate", &mainmenu::rate, rt::Needs::Button)
      .field("policy", &mainmenu::policy, rt::Needs::Button)
      .field("setting", &mainmenu::setting, rt::Needs::Button)
      .field("play", &mainmenu::play, rt::Needs::Button)
      .field("play2", &mainmenu::play2, rt::Needs::Button);
  b.method("playfunc", &mainmenu::playfunc)
      .method("load", &mainmenu::load)
      .method("policy_on", &mainmenu::policy_on)
      .method("policy_off", &mainmenu::policy_off)
      .method("quit_panel", &mainmenu::quit_panel)
      .method("noQuit", &mainmenu::noQuit)
      .method("Quit", &mainmenu::Quit)
      .method("on_set_on", &mainmenu::on_set_on)
      .method("StartGame", &mainmenu::StartGame)
      .method("play_active", &mainmenu::play_active);
}
