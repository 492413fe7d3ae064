#include "core/core_types.h"

#include "platform/reflection.h"

void registerCoreTypes(rt::Registry& registry) {
  (void)registry;
}
