#include "shell/AdsConsent.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/engine.h"
#include "platform/scene/parts/ui_element.h"

namespace {
constexpr int kAgreed = 100;
}  // namespace

void AdsConsent::onStart() {
  rt::SettingsStore& s = engine().settings();
  s.setInt("ConsentSet", 1);
  if (rt::Button* b = PolicyButton.button()) {
    // The button may outlive this component (a removed gate); look it up at tap time.
    rt::World* w = &world();
    const rt::ComponentId self = id();
    b->listeners.push_back([w, self] {
      if (auto* gate = dynamic_cast<AdsConsent*>(w->component(self))) gate->ButtonTapped();
    });
  }
  if (s.getInt("PolicyOff") == kAgreed) {
    object().setActive(false);
    engine().ads().initialise();
    GameManager::Instance().ForPause = false;
  } else {
    GameManager::Instance().ForPause = true;
  }
}

void AdsConsent::ButtonTapped() {
  rt::SettingsStore& s = engine().settings();
  playEffect(&SoundManager::buttonClick);
  // Another window may have agreed while this gate showed: the tap then only lets this one on.
  if (s.getInt("PolicyOff") != kAgreed) s.setInt("PolicyOff", kAgreed);
  object().setActive(false);
  GameManager::Instance().ForPause = false;
  engine().ads().initialise();
}

void AdsConsent::describe(rt::TypeBuilder<AdsConsent>& b) {
  b.field("PolicyButton", &AdsConsent::PolicyButton, rt::Needs::Button);
  b.method("ButtonTapped", &AdsConsent::ButtonTapped);
}
