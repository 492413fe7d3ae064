#include "interaction/interaction_types.h"

#include "platform/reflection.h"

void registerInteractionTypes(rt::Registry& registry) {
  (void)registry;
}
