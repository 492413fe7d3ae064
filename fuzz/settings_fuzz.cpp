// The settings file on any bytes: the store opens, every declared key it then holds lies in its
// range, a write goes through, and the next open reads it back without complaint.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "platform/services/settings_store.h"
#include "shell/setting_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const fs::path dir = fuzzsupport::scratch() / "data";
  std::error_code ec;
  fs::remove_all(dir, ec);  // damaged copies kept aside would pile up otherwise
  fs::create_directories(dir);
  fuzzsupport::writeFile(dir / "settings.json", data, size);

  rt::SettingsStore store;
  declareSettingKeys(store);
  if (!store.open(dir.string())) std::abort();  // the folder is writable: it must open
  auto inRange = [](const rt::SettingsStore& s) {
    const struct { const char* key; int lo, hi; } keys[] = {{"IsFirstTime", 0, 1}, {"Music", 0, 1}, {"Volume", 0, 1},
                                                           {"PolicyOff", 0, 100}, {"ConsentSet", 0, 1},
                                                           {"honey", 0, 1}, {"sprout", 0, 1},
                                                           {"honeySeen", 0, 1}, {"sproutSeen", 0, 1}};
    for (const auto& k : keys)
      if (s.hasKey(k.key) && (s.getInt(k.key) < k.lo || s.getInt(k.key) > k.hi)) return false;
    return true;
  };
  if (!inRange(store)) std::abort();
  store.setInt("Music", 0);

  rt::SettingsStore again;
  declareSettingKeys(again);
  if (!again.open(dir.string()) || again.getInt("Music") != 0 || again.values() != store.values()) {
    std::fprintf(stderr, "settings_fuzz: a write did not read back\n");
    std::abort();
  }
  return 0;
}
