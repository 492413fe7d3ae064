/*
 * Declares the honey chilli registration; the forward declaration spares includers reflection.h.
 */
#pragma once
namespace rt { class Registry; }

void registerHoneyChilliTypes(rt::Registry& registry);
