#include "recipes/meat/meat_types.h"

#include "platform/reflection.h"
#include "recipes/meat/meatmain.h"

void registerMeatTypes(rt::Registry& registry) {
  registry.add<meatmain>("meatmain");
}
