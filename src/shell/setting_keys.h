// The game's persisted keys and the values each may hold, declared to the settings store
// before it reads the file, so a damaged or out-of-range value falls back to a safe default.
#pragma once
namespace rt { class SettingsStore; }

void declareSettingKeys(rt::SettingsStore& store);
