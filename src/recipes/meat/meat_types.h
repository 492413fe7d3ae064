/*
 * Declares the meat registration; the forward declaration spares includers reflection.h.
 */
#pragma once
namespace rt { class Registry; }

void registerMeatTypes(rt::Registry& registry);
