#include "recipes/common/common_types.h"

#include "platform/reflection.h"

void registerRecipeCommonTypes(rt::Registry& registry) {
  (void)registry;
}
