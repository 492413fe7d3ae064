// AdsConsent: the consent gate. Holds the game paused over the main menu until the player
// agrees, records that for good, and starts the advertising service once consent exists.
#pragma once
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class AdsConsent : public rt::Component {
 public:
  static void describe(rt::TypeBuilder<AdsConsent>& b);

  rt::Obj PolicyButton;

  void onStart() override;

 private:
  void ButtonTapped();
};
