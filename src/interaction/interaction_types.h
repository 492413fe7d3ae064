/*
 * Declares one function that takes the registry by reference, so a forward declaration suffices.
 */
#pragma once
namespace rt { class Registry; }

void registerInteractionTypes(rt::Registry& registry);
