#include "platform/web/page_storage.h"

#include <emscripten.h>

#include "platform/services/settings_store.h"

// One copy to IndexedDB at a time: a change while one runs is copied once it ends, so copies
// never overtake each other and the newest values always land last.
EM_JS(void, cook_storage_persist, (), {
  var S = Module.cookStorage;
  if (!S || !S.mounted) return;
  if (S.busy) {
    S.again = true;
    return;
  }
  S.busy = true;
  FS.syncfs(false, function(err) {
    S.busy = false;
    if (err) console.error('settings: could not save to IndexedDB: ' + err);
    else S.saves = (S.saves || 0) + 1;
    if (S.again) {
      S.again = false;
      cook_storage_persist_again();
    }
  });
  function cook_storage_persist_again() { Module._cookgame_storage_persist(); }
});

EM_JS(int, cook_storage_available, (), {
  return Module.cookStorage && Module.cookStorage.mounted ? 1 : 0;
});

extern "C" EMSCRIPTEN_KEEPALIVE void cookgame_storage_persist() { cook_storage_persist(); }

namespace rt {

void PageStorage::update(const SettingsStore& store) {
  if (!first_ && store.values() == saved_) return;
  first_ = false;
  saved_ = store.values();
  persist();
}

void PageStorage::persist() { cook_storage_persist(); }

bool PageStorage::available() { return cook_storage_available() != 0; }

}  // namespace rt
