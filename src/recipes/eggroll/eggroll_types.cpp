/*
 * Registers the egg roll scene's four component types under the names used to look them up, such
 * as "eggPart1" in onEgg's callOn.
 */
#include "recipes/eggroll/eggroll_types.h"

#include "platform/scene/reflection.h"
#include "recipes/eggroll/eggPart1.h"
#include "recipes/eggroll/eggPart2.h"
#include "recipes/eggroll/onEgg.h"
#include "recipes/eggroll/sproutmain.h"

void registerEggRollTypes(rt::Registry& registry) {
  registry.add<sproutmain>("sproutmain");
  registry.add<eggPart1>("eggPart1");
  registry.add<onEgg>("onEgg");
  registry.add<eggPart2>("eggPart2");
}
