#include "recipes/empanadas/empanadas_types.h"

#include "platform/reflection.h"

void registerEmpanadasTypes(rt::Registry& registry) {
  (void)registry;
}
