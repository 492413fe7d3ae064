// The settings store's values in the browser: the page (page_storage.js) keeps them in
// IndexedDB one record per key and writes them into the store's folder before the game starts.
// Each frame this hands the page only the keys this tab changed, and merges into the store what
// other tabs of the game wrote meanwhile, so a tab never writes back another's keys with old
// values. Without IndexedDB the values stay in memory for this visit.
#pragma once
#include <map>
#include <string>

namespace rt {

class SettingsStore;

class PageStorage {
 public:
  // After the store opened: what IndexedDB held is known, so whatever the store changed at its
  // start (a first start's defaults, a damaged value's fallback) is stored at the next update.
  void start();
  // Once a frame and when the page hides: this tab's changes go to IndexedDB, then the other
  // tabs' writes are merged in for the keys this tab did not change.
  void update(SettingsStore& store);
  // Whether IndexedDB answered at page start; false means this session's settings stay in memory.
  static bool available();

 private:
  std::map<std::string, int> saved_;  // what IndexedDB holds as far as this tab knows
};

}  // namespace rt
