#include "platform/services/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/base/bounded_file.h"
#include "platform/base/trace.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "settings.json";
// One fixed temporary name: a write killed half-way leaves at most this file, which the next
// open throws away (the rename never happened, so settings.json still holds the old values).
constexpr const char* kTempName = ".settings.json.tmp";

// A settings file is a few hundred bytes; anything far larger is not ours.
constexpr size_t kMaxFileBytes = 64 * 1024;

enum class ReadResult { Missing, Ok, Damaged };

// Damaged: `why` says what is wrong, and `out` holds what could be saved from the file: every
// good value, and each declared key whose value is bad at its fallback.
ReadResult readValues(const std::string& path, const std::map<std::string, rt::SettingRule>& rules,
                      std::map<std::string, int>& out, std::string& why) {
  out.clear();
  std::string text;
  switch (rt::readBoundedFile(path, kMaxFileBytes, text, why)) {
    case rt::FileRead::Missing: return ReadResult::Missing;
    case rt::FileRead::Failed: return ReadResult::Damaged;
    case rt::FileRead::Ok: break;
  }
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    why = "is not a JSON object";
    return ReadResult::Damaged;
  }
  std::string bad;
  for (auto& [key, v] : j.items()) {
    auto rule = rules.find(key);
    long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (rule != rules.end()) lo = rule->second.lo, hi = rule->second.hi;
    bool fits = false;
    if (v.is_number_integer()) {
      // Unsigned values past the signed range must not wrap into it.
      fits = v.is_number_unsigned() ? v.get<unsigned long long>() <= static_cast<unsigned long long>(hi) &&
                                          static_cast<long long>(v.get<unsigned long long>()) >= lo
                                    : v.get<long long>() >= lo && v.get<long long>() <= hi;
    }
    if (fits) {
      out[key] = static_cast<int>(v.get<long long>());
      continue;
    }
    bad += (bad.empty() ? "\"" : ", \"") + key + "\"";
    if (rule != rules.end()) out[key] = rule->second.fallback;
  }
  if (bad.empty()) return ReadResult::Ok;
  why = "holds a value that is not an allowed integer under " + bad;
  return ReadResult::Damaged;
}

std::string uniqueName(const std::string& base) {
  std::string name = base;
  std::error_code ec;
  for (int n = 1; fs::exists(fs::symlink_status(name, ec)); ++n) name = base + "-" + std::to_string(n);
  return name;
}

// Keeps the damaged file under a name of its own; never overwrites an earlier one.
bool moveAside(const std::string& path, std::string& aside) {
  aside = uniqueName(path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr))));
  return std::rename(path.c_str(), aside.c_str()) == 0;
}

// The temporary name must be free before a write. A file there is what a killed write left and
// goes; anything else (a folder) is not ours to delete, so it is kept under another name.
bool freeTempName(const std::string& temp) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(temp, ec);
  if (!fs::exists(st)) return true;
  if (!fs::is_directory(st)) return fs::remove(temp, ec);
  const std::string aside = uniqueName(temp + ".blocked-" + std::to_string(static_cast<long long>(std::time(nullptr))));
  if (std::rename(temp.c_str(), aside.c_str()) != 0) return false;
  std::fprintf(stderr, "settings: a folder stood where settings are written (%s); moved it to %s\n", temp.c_str(),
               aside.c_str());
  return true;
}

bool writeAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool syncFolder(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

void SettingsStore::declare(const std::string& key, int lo, int hi, int fallback) {
  rules_[key] = {lo, hi, fallback};
}

bool SettingsStore::open(const std::string& dataDir, Trace* trace) {
  trace_ = trace;
  values_.clear();
  path_.clear();
  saveFailing_ = false;

  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (!fs::is_directory(dataDir, ec)) {
    std::fprintf(stderr,
                 "settings: cannot create the data folder %s; settings will not be kept after this run "
                 "(check the path or set XDG_DATA_HOME)\n",
                 dataDir.c_str());
    return false;
  }
  // A folder we may not write is still read: the player keeps the settings saved before.
  const bool writable = ::access(dataDir.c_str(), W_OK) == 0;
  const std::string path = (fs::path(dataDir) / kFileName).string();
  if (writable) freeTempName((fs::path(dataDir) / kTempName).string());

  std::string why;
  const ReadResult read = readValues(path, rules_, values_, why);
  if (read == ReadResult::Damaged) {
    const std::string kept = values_.empty() ? "started with defaults"
                                             : "kept the good values, the rest start from their defaults";
    std::string aside;
    if (!writable || !moveAside(path, aside)) {
      // Writing now would destroy the only copy, so this run keeps its settings in memory.
      std::fprintf(stderr, "settings: %s %s and cannot be moved aside (%s); %s, not saving this run\n",
                   path.c_str(), why.c_str(), writable ? std::strerror(errno) : "the folder is read-only",
                   kept.c_str());
      return writable;
    }
    std::fprintf(stderr, "settings: %s %s; kept it as %s and %s\n", path.c_str(), why.c_str(), aside.c_str(),
                 kept.c_str());
    syncFolder(dataDir);
  }
  if (!writable) {
    std::fprintf(stderr,
                 "settings: the data folder %s cannot be written; your settings were read, but changes "
                 "will not be kept after this run (check the folder's permissions)\n",
                 dataDir.c_str());
    return false;
  }
  path_ = path;
  // What was saved from a damaged file goes back on disk at once.
  if (read == ReadResult::Damaged && !values_.empty() && !save())
    std::fprintf(stderr, "settings: could not save %s (%s)\n", path_.c_str(), std::strerror(errno));
  return true;
}

int SettingsStore::getInt(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool SettingsStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void SettingsStore::setInt(const std::string& key, int value) {
  values_[key] = value;
  if (!path_.empty()) {
    // A full disk fails every write alike: say it once, and again only after a save went through.
    if (save()) {
      saveFailing_ = false;
    } else if (!saveFailing_) {
      saveFailing_ = true;
      std::fprintf(stderr, "settings: could not save %s (%s); changes hold for this run only until a save succeeds\n",
                   path_.c_str(), std::strerror(errno));
    }
  }
  if (trace_) trace_->emit("setting", {{"key", key}, {"v", value}});
}

bool SettingsStore::save() const {
  if (path_.empty()) return false;
  const fs::path dir = fs::path(path_).parent_path();
  const std::string temp = (dir / kTempName).string();

  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values_) j[k] = v;
  const std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  // Something put in the way since open (a folder at the temporary name) is moved and we retry.
  if (fd < 0 && freeTempName(temp)) fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  int savedErrno = errno;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    errno = savedErrno;
    return false;
  }
  if (std::rename(temp.c_str(), path_.c_str()) != 0) {
    savedErrno = errno;
    ::unlink(temp.c_str());
    errno = savedErrno;
    return false;
  }
  // The rename is only durable once the folder entry is on disk too.
  return syncFolder(dir.string());
}

std::string SettingsStore::defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid; treat it as unset.
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "cookgame").string();
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return (fs::path(home) / ".local" / "share" / "cookgame").string();
  std::error_code ec;
  return (fs::current_path(ec) / "cookgame-data").string();
}

}  // namespace rt
