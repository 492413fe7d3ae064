// Registers every component type of the game with the runtime's reflection table.
#pragma once
namespace rt { class Registry; }

void registerGameTypes(rt::Registry& registry);
