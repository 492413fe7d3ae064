// Receiver on a meat item whose pour or stir animation sounds: the animation's event plays the
// item's own clip on the effect channel, so the sound starts and stops with the animation and
// follows the player's sound switch like every other effect.
#pragma once
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class meatsound : public rt::Component {
 public:
  rt::ClipRef clip;  // what this item sounds like while it pours or stirs

  static void describe(rt::TypeBuilder<meatsound>& b);

 private:
  void sound();
};
