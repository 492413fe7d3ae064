/*
 * Registers the meat scene's sequencer, its three stages and the egg, hint and sound helpers, each
 * under a string that repeats its class name exactly.
 */
#include "recipes/meat/meat_types.h"

#include "platform/scene/reflection.h"
#include "recipes/meat/meategg.h"
#include "recipes/meat/meathint.h"
#include "recipes/meat/meatsound.h"
#include "recipes/meat/meatmain.h"
#include "recipes/meat/onPart1.h"
#include "recipes/meat/onPart2.h"
#include "recipes/meat/onPart3.h"

void registerMeatTypes(rt::Registry& registry) {
  registry.add<meatmain>("meatmain");
  registry.add<onPart1>("onPart1");
  registry.add<onPart2>("onPart2");
  registry.add<onPart3>("onPart3");
  registry.add<meategg>("meategg");
  registry.add<meathint>("meathint");
  registry.add<meatsound>("meatsound");
}
