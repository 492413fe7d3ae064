/*
 * Declares the call that adds the core components to a registry.
 */
#pragma once
namespace rt { class Registry; }

void registerCoreTypes(rt::Registry& registry);
