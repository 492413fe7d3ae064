/*
 * Forward-declares rt::Registry, so including this pulls in no platform headers.
 */
#pragma once
namespace rt { class Registry; }

void registerRecipeCommonTypes(rt::Registry& registry);
