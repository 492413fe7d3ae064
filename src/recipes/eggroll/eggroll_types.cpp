#include "recipes/eggroll/eggroll_types.h"

#include "platform/reflection.h"
#include "recipes/eggroll/sproutmain.h"

void registerEggRollTypes(rt::Registry& registry) {
  registry.add<sproutmain>("sproutmain");
}
