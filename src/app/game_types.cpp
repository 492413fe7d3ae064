/*
 * Passes one registry to the core, shell and interaction registrars, then to those of the recipe
 * folders. Session::start runs this before it loads the starting scene; a new recipe folder needs
 * its include and call here.
 */
#include "app/game_types.h"

#include "core/core_types.h"
#include "interaction/interaction_types.h"
#include "recipes/eggroll/eggroll_types.h"
#include "recipes/empanadas/empanadas_types.h"
#include "recipes/honeychilli/honeychilli_types.h"
#include "recipes/meat/meat_types.h"
#include "shell/shell_types.h"

// The one place every component type is registered, folder by folder.
void registerGameTypes(rt::Registry& registry) {
  registerCoreTypes(registry);
  registerShellTypes(registry);
  registerInteractionTypes(registry);
  registerEmpanadasTypes(registry);
  registerHoneyChilliTypes(registry);
  registerEggRollTypes(registry);
  registerMeatTypes(registry);
}
