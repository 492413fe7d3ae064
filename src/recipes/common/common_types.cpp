/*
 * Adds four types from the common recipes to the reflection registry, each under a string that
 * matches its class name exactly.
 */
#include "recipes/common/common_types.h"

#include "platform/reflection.h"
#include "recipes/common/empanadasmain.h"
#include "recipes/common/honneychillimain.h"
#include "recipes/common/meatmain.h"
#include "recipes/common/sproutmain.h"

void registerRecipeCommonTypes(rt::Registry& registry) {
  registry.add<empanadasmain>("empanadasmain");
  registry.add<honneychillimain>("honneychillimain");
  registry.add<sproutmain>("sproutmain");
  registry.add<meatmain>("meatmain");
}
