/*
 * Declares the call that registers the shell's components by name.
 */
#pragma once
namespace rt { class Registry; }

void registerShellTypes(rt::Registry& registry);
