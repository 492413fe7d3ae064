// SettingPopup: the settings component on every scene's main camera. Applies the stored audio
// preferences at scene start, runs the pause panel (sound and music switches, store link) and
// the navigation buttons (Home, Next, replay) that move between scenes.
#pragma once
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class SettingPopup : public rt::Component {
 public:
  static void describe(rt::TypeBuilder<SettingPopup>& b);

  // Wired fields, in the scene's order. The eating finale hides set_btn_main.
  rt::Obj SettingPanelPopup;
  rt::Obj set_btn_main;
  rt::Obj next_btn;
  std::string GooglePackage;
  // The identifier of the last settings component that started; the store link reads it.
  static std::string GooglePackageLoc;
  rt::Obj MusicButton;
  rt::SpriteRef MusicOn;
  rt::SpriteRef MusicOff;
  rt::Obj VolumeButton;
  rt::SpriteRef VolumeOn;
  rt::SpriteRef VolumeOff;

  void onStart() override;
  void onUpdate() override;

  // Panel and switches.
  void settingPanelOpen();
  void settingPanelClose();
  void VolumeBtn();
  void MusicBtn();
  void rate_us();

  // Navigation.
  void HomeBtn();
  void final_home_btn();
  void next();
  void re();
  void waitingforSound();
  void nextforload();
  void waitingforSound2();
  void next_active();
  // A house advert's button: to the recipe at build index `scene`, through the loading screen;
  // on the loading screen itself its hold now ends there.
  void houseAdvert(int scene);
  // The interstitial was closed: the click every button gives.
  void advertClosed();

  // The window lost focus: pause as the gear would, where the gear would answer a tap.
  void focusLost();
  // Set by a scene component that answers the back key itself (the main menu).
  bool backKeyTaken = false;

  static constexpr const char* kStoreUrlPrefix = "market://details?id=";

 private:
  // The three channels of the scene's sound service.
  void setChannels(float volume);
  void setLoops(float volume);
  void setMusic(float volume);
  // The gear is shown, armed and on top: a tap on it now would open the panel.
  bool gearAnswers() const;

  rt::Obj BGSound;
};
