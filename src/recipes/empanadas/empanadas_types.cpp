/*
 * Adds the empanadas sequencer and the four other classes of the recipe to the registry passed in,
 * each under a string equal to its class name.
 */
#include "recipes/empanadas/empanadas_types.h"

#include "platform/scene/reflection.h"
#include "recipes/empanadas/EmOnPart1.h"
#include "recipes/empanadas/EmOnPart2.h"
#include "recipes/empanadas/EmOnPart3.h"
#include "recipes/empanadas/empanadasmain.h"
#include "recipes/empanadas/finalemp.h"

void registerEmpanadasTypes(rt::Registry& registry) {
  registry.add<empanadasmain>("empanadasmain");
  registry.add<EmOnPart1>("EmOnPart1");
  registry.add<EmOnPart2>("EmOnPart2");
  registry.add<EmOnPart3>("EmOnPart3");
  registry.add<finalemp>("finalemp");
}
