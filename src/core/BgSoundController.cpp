#include "core/BgSoundController.h"

#include "platform/audio_source.h"
#include "platform/world.h"

BgSoundController* BgSoundController::instance = nullptr;

BgSoundController::~BgSoundController() {
  if (instance == this) instance = nullptr;
}

void BgSoundController::onCreate() {
  if (instance && instance != this) {
    world().destroy(object());
    // Silence the copy for the rest of its last frame, so the music never doubles.
    if (rt::AudioSource* a = object().audio()) a->playOnAwake = false;
    return;
  }
  instance = this;
  world().keepAcrossLoads(object());
  if (rt::AudioSource* a = object().audio()) a->channel = "music";
}

void BgSoundController::describe(rt::TypeBuilder<BgSoundController>& b) { (void)b; }
