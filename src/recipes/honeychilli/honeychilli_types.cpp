#include "recipes/honeychilli/honeychilli_types.h"

#include "platform/reflection.h"
#include "recipes/honeychilli/honneychillimain.h"

void registerHoneyChilliTypes(rt::Registry& registry) {
  registry.add<honneychillimain>("honneychillimain");
}
