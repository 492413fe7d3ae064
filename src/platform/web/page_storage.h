// The settings store's folder in the browser: an IndexedDB-backed folder (the page mounts it and
// reads it back before the game starts). The store writes its file there as on disk; this
// copies the folder to IndexedDB in one transaction whenever the store's values changed, so
// after a reload each write is either all there or not there at all, never half.
#pragma once
#include <map>
#include <string>

namespace rt {

class SettingsStore;

class PageStorage {
 public:
  // Once a frame and when the page hides: persists when the values moved since last time.
  void update(const SettingsStore& store);
  // Persist now whatever the values (after the store's own start, which may have set a
  // damaged file aside).
  void persist();
  // Whether IndexedDB answered at page start; false means this session's settings stay in memory.
  static bool available();

 private:
  std::map<std::string, int> saved_;
  bool first_ = true;
};

}  // namespace rt
