/*
 * Entry point that puts the empanadas recipe's classes into a registry.
 */
#pragma once
namespace rt { class Registry; }

void registerEmpanadasTypes(rt::Registry& registry);
