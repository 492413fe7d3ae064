// The background-music object ("BgS"): the first one made in the process lives to the end of
// it, so the music never restarts; any later copy removes itself as it is created.
#pragma once
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class BgSoundController : public rt::Component {
 public:
  static BgSoundController* instance;

  ~BgSoundController() override;
  void onCreate() override;

  static void describe(rt::TypeBuilder<BgSoundController>& b);
};
