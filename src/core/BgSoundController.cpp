#include "core/BgSoundController.h"

#include "platform/scene/parts/audio_source.h"
#include "platform/scene/world.h"

BgSoundController* BgSoundController::instance = nullptr;

BgSoundController::~BgSoundController() {
  if (instance == this) instance = nullptr;
}

void BgSoundController::onCreate() {
  if (instance && instance != this) {
    // The copy goes before anything of it plays, so the music never doubles.
    world().destroy(object());
    return;
  }
  instance = this;
  world().keepAcrossLoads(object());
  if (rt::AudioSource* a = object().audio()) a->channel = "music";
}

void BgSoundController::describe(rt::TypeBuilder<BgSoundController>& b) { (void)b; }
