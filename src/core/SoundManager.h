// The sound service of a scene: one effect channel for one-shots, two loop channels, and the
// clip slots every component plays from. One per scene; the newest one is the instance.
#pragma once
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class SoundManager : public rt::Component {
 public:
  static SoundManager* instance;

  rt::Obj effectSource;
  rt::Obj loopSource;
  rt::Obj loopSource2;

  rt::ClipRef buttonClick, pouring, salt, bailan, mix, powder, boiling, bite, cut, eggcrack,
      fall, lvlwin, select, doughcut, butter, back, back2, mov, bread, bowlpour, gas1, gasloop,
      flour, thingbread;
  // The recipe selection's own: a tap on a locked card, a card just unlocked.
  rt::ClipRef locked, unlocked;

  ~SoundManager() override;
  void onCreate() override;

  void PlayEffect(const rt::ClipRef& clip);
  void PlayLoop(const rt::ClipRef& clip);  // replaces whatever the loop channel played, at once
  void StopLoop();                         // stops and leaves the channel without a clip
  void PlayLoop2(const rt::ClipRef& clip);
  void StopLoop2();

  static void describe(rt::TypeBuilder<SoundManager>& b);
};

// Shorthands that do nothing when the scene has no sound service:
// playEffect(&SoundManager::buttonClick);
using ClipSlot = rt::ClipRef SoundManager::*;
void playEffect(ClipSlot slot);
void playLoop(ClipSlot slot);
void stopLoop();
void playLoop2(ClipSlot slot);
void stopLoop2();
