#include "shell/SettingPopup.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/engine.h"
#include "platform/scene/parts/ui_element.h"

std::string SettingPopup::GooglePackageLoc;

namespace {
constexpr int kLoadingScene = 6;
constexpr float kSoundOn = 0.5f;
constexpr float kMusicOn = 1.0f;

rt::SettingsStore& prefs(const rt::Component& c) { return c.engine().settings(); }

void clearPanelFlags() {
  GameManager& gm = GameManager::Instance();
  gm.ForPause = false;
  gm.ForUI = false;
  gm.ForEscape = false;
}
}  // namespace

void SettingPopup::onStart() {
  BGSound = world().find("BgS");
  GooglePackageLoc = GooglePackage;
  // The rate popup opens the same store page as our own rate button.
  engine().ratePrompt().setStoreUrl(kStoreUrlPrefix + GooglePackageLoc);
  if (engine().activeScene() == kLoadingScene) set_btn_main.setActive(false);
  SettingPanelPopup.setActive(false);

  rt::SettingsStore& s = prefs(*this);
  if (s.getInt("IsFirstTime") != 1) {
    s.setInt("IsFirstTime", 1);
    s.setInt("Music", 1);
    s.setInt("Volume", 1);
    setChannels(kSoundOn);
    setMusic(kMusicOn);
    return;
  }
  // A file that lost a switch (damaged, edited by hand) starts it on, as a first start would.
  for (const char* key : {"Music", "Volume"})
    if (!s.hasKey(key)) s.setInt(key, 1);
  if (s.getInt("Volume") == 1) {
    setChannels(kSoundOn);
    VolumeButton.setImage(VolumeOn.name);
  } else {
    setChannels(0);
    VolumeButton.setImage(VolumeOff.name);
  }
  if (s.getInt("Music") == 1) {
    setMusic(kMusicOn);
    MusicButton.setImage(MusicOn.name);
  } else {
    setMusic(0);
    MusicButton.setImage(MusicOff.name);
  }
}

// The phone's back key does what the gear and the close button do: open the panel where the
// gear would answer a tap, close it when it is open. The loading screen, a recipe pick and the
// finale hide the gear, so there it does nothing.
void SettingPopup::onUpdate() {
  if (backKeyTaken || !engine().input().backKey) return;
  if (SettingPanelPopup.activeSelf()) settingPanelClose();
  else if (gearAnswers()) settingPanelOpen();
}

// Where the gear is hidden the game chose a flow the panel must not cut into (the loading
// screen's hold, a pick, the finale), and where something covers it (the consent gate, another
// panel) the game already waits; game time runs on there.
void SettingPopup::focusLost() {
  if (!SettingPanelPopup.activeSelf() && gearAnswers()) settingPanelOpen();
}

bool SettingPopup::gearAnswers() const {
  const rt::Button* b = set_btn_main.button();
  if (!b || !b->interactable || !set_btn_main.activeInHierarchy()) return false;
  // An advert or the rate popup over everything takes presses before the gear.
  if (engine().ads().interstitialVisible() || engine().ratePrompt().visible()) return false;
  rt::Vec2 centre, size;
  return engine().uiRect(set_btn_main, centre, size) && engine().uiAt(centre) == set_btn_main;
}

void SettingPopup::settingPanelOpen() {
  GameManager& gm = GameManager::Instance();
  // A stage transition owns the screen, or the panel is already up.
  if (gm.ForUI) return;
  SettingPanelPopup.setActive(true);
  playEffect(&SoundManager::buttonClick);
  gm.ForUI = true;
  gm.ForPause = true;
  gm.ForEscape = true;
  setLoops(0);
  engine().setTimeScale(0);
}

void SettingPopup::settingPanelClose() {
  GameManager& gm = GameManager::Instance();
  gm.ForPause = false;
  playEffect(&SoundManager::buttonClick);
  setLoops(prefs(*this).getInt("Volume") == 1 ? kSoundOn : 0);
  gm.ForUI = false;
  gm.ForEscape = false;
  SettingPanelPopup.setActive(false);
  engine().setTimeScale(1);
}

void SettingPopup::VolumeBtn() {
  playEffect(&SoundManager::buttonClick);
  rt::SettingsStore& s = prefs(*this);
  if (s.getInt("Volume") == 1) {
    VolumeButton.setImage(VolumeOff.name);
    s.setInt("Volume", 0);
    setChannels(0);
  } else {
    s.setInt("Volume", 1);
    setChannels(kSoundOn);
    VolumeButton.setImage(VolumeOn.name);
  }
}

void SettingPopup::MusicBtn() {
  playEffect(&SoundManager::buttonClick);
  rt::SettingsStore& s = prefs(*this);
  if (s.getInt("Music") == 1) {
    MusicButton.setImage(MusicOff.name);
    s.setInt("Music", 0);
    setMusic(0);
  } else {
    s.setInt("Music", 1);
    setMusic(kMusicOn);
    MusicButton.setImage(MusicOn.name);
  }
}

void SettingPopup::rate_us() {
  playEffect(&SoundManager::buttonClick);
  engine().system().openUrl(kStoreUrlPrefix + GooglePackageLoc);
}

void SettingPopup::HomeBtn() {
  clearPanelFlags();
  playEffect(&SoundManager::buttonClick);
  engine().tweens().killAll();
  engine().setTimeScale(1);
  GameManager::Instance().loading = 0;
  invoke("waitingforSound", 0.25);
}

void SettingPopup::final_home_btn() { HomeBtn(); }

void SettingPopup::next() {
  clearPanelFlags();
  engine().tweens().killAll();
  invoke("waitingforSound", 0.15);
}

void SettingPopup::re() {
  engine().setTimeScale(1);
  clearPanelFlags();
  engine().loadScene(engine().activeScene());
}

void SettingPopup::waitingforSound() {
  playEffect(&SoundManager::buttonClick);
  engine().loadScene(kLoadingScene);
}

void SettingPopup::nextforload() {
  engine().tweens().killAll();
  clearPanelFlags();
  invoke("waitingforSound2", 0.15);
}

void SettingPopup::waitingforSound2() { engine().loadScene(GameManager::Instance().loading); }

void SettingPopup::houseAdvert(int scene) {
  playEffect(&SoundManager::buttonClick);
  GameManager::Instance().loading = scene;
  if (engine().activeScene() == kLoadingScene) return;
  engine().ads().hideBanner();
  clearPanelFlags();
  engine().tweens().killAll();
  engine().setTimeScale(1);
  invoke("waitingforSound", 0.25);
}

void SettingPopup::advertClosed() { playEffect(&SoundManager::buttonClick); }

void SettingPopup::next_active() {
  set_btn_main.setActive(false);
  next_btn.setActive(true);
}

void SettingPopup::setChannels(float volume) {
  if (SoundManager* s = SoundManager::instance) {
    s->effectSource.setAudioVolume(volume);
    s->loopSource.setAudioVolume(volume);
    s->loopSource2.setAudioVolume(volume);
  }
}

void SettingPopup::setLoops(float volume) {
  if (SoundManager* s = SoundManager::instance) {
    s->loopSource.setAudioVolume(volume);
    s->loopSource2.setAudioVolume(volume);
  }
}

void SettingPopup::setMusic(float volume) { BGSound.setAudioVolume(volume); }

void SettingPopup::describe(rt::TypeBuilder<SettingPopup>& b) {
  b.field("SettingPanelPopup", &SettingPopup::SettingPanelPopup)
      .field("set_btn_main", &SettingPopup::set_btn_main)
      .field("next_btn", &SettingPopup::next_btn)
      .field("GooglePackage", &SettingPopup::GooglePackage)
      .field("MusicButton", &SettingPopup::MusicButton, rt::Needs::Ui)
      .field("MusicOn", &SettingPopup::MusicOn)
      .field("MusicOff", &SettingPopup::MusicOff)
      .field("VolumeButton", &SettingPopup::VolumeButton, rt::Needs::Ui)
      .field("VolumeOn", &SettingPopup::VolumeOn)
      .field("VolumeOff", &SettingPopup::VolumeOff);
  b.method("settingPanelOpen", &SettingPopup::settingPanelOpen)
      .method("settingPanelClose", &SettingPopup::settingPanelClose)
      .method("VolumeBtn", &SettingPopup::VolumeBtn)
      .method("MusicBtn", &SettingPopup::MusicBtn)
      .method("rate_us", &SettingPopup::rate_us)
      .method("HomeBtn", &SettingPopup::HomeBtn)
      .method("final_home_btn", &SettingPopup::final_home_btn)
      .method("next", &SettingPopup::next)
      .method("re", &SettingPopup::re)
      .method("waitingforSound", &SettingPopup::waitingforSound)
      .method("nextforload", &SettingPopup::nextforload)
      .method("waitingforSound2", &SettingPopup::waitingforSound2)
      .method("next_active", &SettingPopup::next_active)
      .method("focusLost", &SettingPopup::focusLost)
      .method("houseAdvert", &SettingPopup::houseAdvert)
      .method("advertClosed", &SettingPopup::advertClosed);
}
