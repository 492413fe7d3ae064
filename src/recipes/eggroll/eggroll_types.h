/*
 * Declares the function that registers the egg roll scene's component types.
 */
#pragma once
namespace rt { class Registry; }

void registerEggRollTypes(rt::Registry& registry);
