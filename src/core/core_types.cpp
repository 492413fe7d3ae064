/*
 * Registers the core components under their string names, the sound service and the background
 * music.
 */
#include "core/core_types.h"

#include "core/BgSoundController.h"
#include "core/SoundManager.h"
#include "platform/scene/reflection.h"

void registerCoreTypes(rt::Registry& registry) {
  registry.add<SoundManager>("SoundManager");
  registry.add<BgSoundController>("BgSoundController");
}
