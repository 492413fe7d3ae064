// Settings store: integers under string keys in one file of the data folder. A never-written
// key reads 0. Every write is durable and atomic (temporary file, flushed, renamed over the
// old one, folder synced), so a crash at any instant leaves the old or the new value.
// A damaged file is moved aside (kept) and the game starts with defaults, saying so once.
#pragma once
#include <map>
#include <string>

namespace rt {

class Trace;

class SettingsStore {
 public:
  // Open (or create) the store in `dataDir`. Returns false only when the folder cannot be
  // created or written; the store then works in memory and says so on standard error.
  bool open(const std::string& dataDir, Trace* trace = nullptr);
  int getInt(const std::string& key) const;
  bool hasKey(const std::string& key) const;
  void setInt(const std::string& key, int value);  // traced as {"ev":"setting",...}
  const std::string& path() const { return path_; }
  const std::map<std::string, int>& values() const { return values_; }

  static std::string defaultDataDir();  // per-user application data folder

 private:
  bool save() const;
  std::string path_;
  std::map<std::string, int> values_;
  Trace* trace_ = nullptr;
};

}  // namespace rt
