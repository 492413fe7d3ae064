#include "shell/shell_types.h"

#include "platform/reflection.h"

void registerShellTypes(rt::Registry& registry) {
  (void)registry;
}
