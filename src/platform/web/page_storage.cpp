#include "platform/web/page_storage.h"

#include <emscripten.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/services/settings_store.h"

// Text from the page comes in two calls: its size, then the copy into our buffer.
EM_JS(int, cook_storage_stage, (int incoming), {
  var S = Module.cookStorage;
  var values = !S ? {} : incoming ? S.take() : S.mounted ? S.loaded : {};
  Module.cookStorageStaged = JSON.stringify(values);
  return lengthBytesUTF8(Module.cookStorageStaged) + 1;
});
EM_JS(void, cook_storage_copy, (char* to, int size), {
  stringToUTF8(Module.cookStorageStaged, to, size);
  Module.cookStorageStaged = null;
});
EM_JS(void, cook_storage_put, (const char* changes), {
  if (Module.cookStorage) Module.cookStorage.put(JSON.parse(UTF8ToString(changes)));
});
EM_JS(int, cook_storage_has_incoming, (), {
  return Module.cookStorage && Module.cookStorage.hasIncoming ? 1 : 0;
});
EM_JS(int, cook_storage_available, (), {
  return Module.cookStorage && Module.cookStorage.mounted ? 1 : 0;
});

namespace rt {

namespace {

// The page's JSON of key → value; entries that are not 32-bit integers are left out (the page
// is another version's or the records were edited).
std::map<std::string, int> takeValues(bool incoming) {
  std::string text(static_cast<std::size_t>(cook_storage_stage(incoming ? 1 : 0)), '\0');
  cook_storage_copy(text.data(), static_cast<int>(text.size()));
  text.pop_back();
  std::map<std::string, int> values;
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return values;
  for (const auto& [key, v] : j.items()) {
    if (!v.is_number_integer()) continue;
    const auto n = v.get<long long>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) continue;
    values[key] = static_cast<int>(n);
  }
  return values;
}

}  // namespace

void PageStorage::start() { saved_ = takeValues(false); }

void PageStorage::update(SettingsStore& store) {
  nlohmann::json changes = nlohmann::json::object();
  for (const auto& [key, v] : store.values()) {
    const auto it = saved_.find(key);
    if (it != saved_.end() && it->second == v) continue;
    changes[key] = v;
    saved_[key] = v;
  }
  if (!changes.empty()) cook_storage_put(changes.dump().c_str());
  if (!cook_storage_has_incoming()) return;
  for (const auto& [key, v] : takeValues(true)) {
    // A key changed in this frame was just stored and is this tab's; the rest follow the others.
    if (changes.contains(key)) continue;
    saved_[key] = v;
    if (!store.hasKey(key) || store.getInt(key) != v) store.setInt(key, v);
  }
}

bool PageStorage::available() { return cook_storage_available() != 0; }

}  // namespace rt
