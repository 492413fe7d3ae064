// Settings store: integers under string keys in one file of the data folder. A never-written
// key reads 0. Every write is durable and atomic (a temporary file of its own, flushed, renamed
// over the old one, folder synced), so a crash at any instant leaves the old or the new value.
// Several copies of the game may share the folder: a save takes the folder's lock, reads the
// file as it is now and writes only the keys this run changed over it, so one copy never
// undoes what another wrote.
// A damaged file is kept under another name once its replacement is written: the good values
// in it are kept, a bad or out-of-range value goes back to its key's default, and the store
// says so once. A read-only folder is read but not written; a failing save is reported once
// until a save succeeds again, and what it could not write is tried again at the next save.
#pragma once
#include <map>
#include <set>
#include <string>

namespace rt {

class Trace;

// The values a key may hold, and the one it takes when the file holds a bad one.
struct SettingRule {
  int lo, hi, fallback;
};

class SettingsStore {
 public:
  // A key's allowed values and the value it falls back to when the file holds a bad one. Call
  // before open; undeclared keys take any 32-bit integer and fall back to "never written".
  void declare(const std::string& key, int lo, int hi, int fallback);

  // Open (or create) the store in `dataDir`. Returns false when the folder cannot be created
  // or written: the values already there are still read, changes are kept in memory only,
  // and standard error says so once.
  bool open(const std::string& dataDir, Trace* trace = nullptr);
  int getInt(const std::string& key) const;
  bool hasKey(const std::string& key) const;
  void setInt(const std::string& key, int value);  // traced as {"ev":"setting",...}
  const std::string& path() const { return path_; }
  const std::map<std::string, int>& values() const { return values_; }

  static std::string defaultDataDir();  // per-user application data folder

 private:
  // Merges the changed keys into the file under the lock. False: errno or `saveError_` says why.
  bool save();
  std::string path_;
  std::map<std::string, int> values_;
  std::set<std::string> dirty_;  // changed by this run since the last save that went through
  std::string saveError_;
  unsigned tempSerial_ = 0;  // numbers this store's temporary files
  std::map<std::string, SettingRule> rules_;
  Trace* trace_ = nullptr;
  bool saveFailing_ = false;  // the last save failed and said so
};

}  // namespace rt
