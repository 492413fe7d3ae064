// mainmenu: the first screen. Arms its buttons 4 s after it starts, answers the back key with
// a fixed order of panels, and on Play goes through the loading screen to the recipe selection.
#pragma once
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class SettingPopup;

class mainmenu : public rt::Component {
 public:
  static void describe(rt::TypeBuilder<mainmenu>& b);

  rt::Obj policypanel;
  rt::Obj escape_panel;
  rt::Obj set_panel;
  rt::Obj rate;
  rt::Obj policy;
  rt::Obj setting;
  rt::Obj play;
  rt::Obj play2;

  void onStart() override;
  void onUpdate() override;

  void playfunc();
  void policy_on();
  void policy_off();
  void quit_panel();
  void noQuit();
  void Quit();
  void on_set_on();
  void play_active();

 private:
  void load();
  void StartGame();
  void setMenuInteractable(bool on);
  void showArming();
  SettingPopup* settings() const;

  // The main camera's settings component, held by id so a stale one is never touched.
  rt::ComponentId set;
  double armFrom_ = 0;  // game time the arming began
  bool armed_ = false;
};
