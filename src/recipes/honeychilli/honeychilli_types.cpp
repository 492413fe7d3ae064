/*
 * Registers each honey chilli class under a string that repeats its spelling, so a renamed class
 * needs both changed.
 */
#include "recipes/honeychilli/honeychilli_types.h"

#include "platform/scene/reflection.h"
#include "recipes/honeychilli/hepart1.h"
#include "recipes/honeychilli/hepart2.h"
#include "recipes/honeychilli/honneychillimain.h"

void registerHoneyChilliTypes(rt::Registry& registry) {
  registry.add<honneychillimain>("honneychillimain");
  registry.add<hepart1>("hepart1");
  registry.add<hepart2>("hepart2");
}
