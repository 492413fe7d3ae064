#include "platform/services/settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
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
// Each save writes a temporary file of its own (this name, the process and a count), so two
// copies of the game never write into one file. One left behind by a killed copy is removed
// by whoever next holds the lock: a live writer holds it for as long as its file exists.
constexpr const char* kTempPrefix = ".settings.json.tmp-";
constexpr const char* kLockName = ".settings.json.lock";
// A save waits this long for another copy's save; longer means that copy is stuck.
constexpr int kLockWaitMillis = 1000;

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

std::string asideName(const std::string& path) {
  return uniqueName(path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr))));
}

// Keeps the damaged entry under `aside` without taking it from its place: a hard link, so the
// file stays where it is until its replacement is renamed over it. A folder cannot be linked
// (and holds no values) and some file systems have no links: those are moved.
bool keepAside(const std::string& path, const std::string& aside) {
  if (::link(path.c_str(), aside.c_str()) == 0) return true;
  return std::rename(path.c_str(), aside.c_str()) == 0;
}

// The folder's advisory lock, held around read-merge-write. Not there (a folder at its name, no
// right to create it) means saving unlocked: the rename still keeps the file whole.
class FolderLock {
 public:
  enum class State { Held, Busy, Unavailable };
  FolderLock(const fs::path& dir, int waitMillis) {
    fd_ = ::open((dir / kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
      ::close(fd_);
      fd_ = -1;
    }
    if (fd_ < 0) return;
    state_ = State::Busy;
    for (int waited = 0;; ++waited) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) {
        state_ = State::Unavailable;
        return;
      }
      if (waited >= waitMillis) return;
      ::usleep(1000);
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  State state() const { return state_; }

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
};

// Only with the lock held: every temporary file is then a dead writer's.
void removeStaleTemps(const fs::path& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(kTempPrefix, 0) != 0) continue;
    struct stat st {};
    // Only files we could have made; anything else there is not ours.
    if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(it->path().c_str());
  }
}

// A new file of our own beside the settings. O_EXCL: whatever already stands at a name (a
// FIFO, a link, another copy's file) is never opened, only skipped.
int createTemp(const fs::path& dir, unsigned& serial, std::string& temp) {
  for (int tries = 0; tries < 64; ++tries) {
    temp = (dir / (kTempPrefix + std::to_string(::getpid()) + "-" + std::to_string(serial++))).string();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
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
  dirty_.clear();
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
  if (writable) {
    // Never waits: a copy saving now holds the lock, and its file is not stale.
    FolderLock lock(dataDir, 0);
    if (lock.state() == FolderLock::State::Held) removeStaleTemps(dataDir);
  }

  std::string why;
  const ReadResult read = readValues(path, rules_, values_, why);
  const std::string kept = values_.empty() ? "started with defaults"
                                           : "kept the good values, the rest start from their defaults";
  if (read == ReadResult::Damaged && !writable) {
    // Nothing can replace it, so this run keeps its settings in memory.
    std::fprintf(stderr, "settings: %s %s and cannot be replaced (the folder is read-only); %s, not saving this run\n",
                 path.c_str(), why.c_str(), kept.c_str());
    return false;
  }
  if (!writable) {
    std::fprintf(stderr,
                 "settings: the data folder %s cannot be written; your settings were read, but changes "
                 "will not be kept after this run (check the folder's permissions)\n",
                 dataDir.c_str());
    return false;
  }
  path_ = path;
  // What was saved from a damaged file goes back on disk at once. When that fails (a full
  // disk) the damaged file stays where it is, so the next start salvages it again.
  if (read == ReadResult::Damaged && !save()) {
    saveFailing_ = true;
    std::fprintf(stderr,
                 "settings: %s %s and its replacement cannot be written (%s); left it as it is and %s, "
                 "saving again at the next change\n",
                 path.c_str(), why.c_str(), saveError_.c_str(), kept.c_str());
  }
  return true;
}

int SettingsStore::getInt(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool SettingsStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void SettingsStore::setInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_.insert(key);
  if (!path_.empty()) {
    // A full disk fails every write alike: say it once, and again only after a save went through.
    if (save()) {
      saveFailing_ = false;
    } else if (!saveFailing_) {
      saveFailing_ = true;
      std::fprintf(stderr, "settings: could not save %s (%s); changes hold for this run only until a save succeeds\n",
                   path_.c_str(), saveError_.c_str());
    }
  }
  if (trace_) trace_->emit("setting", {{"key", key}, {"v", value}});
}

bool SettingsStore::save() {
  if (path_.empty()) return false;
  const fs::path dir = fs::path(path_).parent_path();
  auto fail = [this](const std::string& why) {
    saveError_ = why;
    return false;
  };
  FolderLock lock(dir, kLockWaitMillis);
  if (lock.state() == FolderLock::State::Busy) return fail("another copy of the game holds the settings lock");

  // What the file holds now: another copy may have saved since we read it.
  std::map<std::string, int> merged;
  std::string why;
  const ReadResult now = readValues(path_, rules_, merged, why);
  const std::string kept = merged.empty() ? "started with defaults"
                                          : "kept the good values, the rest start from their defaults";
  for (const std::string& key : dirty_) merged[key] = values_.at(key);

  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : merged) j[k] = v;
  const std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  std::string temp;
  const int fd = createTemp(dir, tempSerial_, temp);
  if (fd < 0) return fail(std::strerror(errno));
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  int savedErrno = errno;
  if (::close(fd) != 0 && ok) ok = false, savedErrno = errno;
  if (!ok) {
    ::unlink(temp.c_str());
    return fail(std::strerror(savedErrno));
  }
  // The damaged file leaves its place only by the rename of its whole replacement over it.
  std::string aside;
  if (now == ReadResult::Damaged) {
    aside = asideName(path_);
    if (!keepAside(path_, aside)) {
      savedErrno = errno;
      ::unlink(temp.c_str());
      return fail(std::string("the damaged file cannot be kept aside: ") + std::strerror(savedErrno));
    }
  }
  if (std::rename(temp.c_str(), path_.c_str()) != 0) {
    savedErrno = errno;
    ::unlink(temp.c_str());
    return fail(std::strerror(savedErrno));
  }
  values_ = std::move(merged);
  if (now == ReadResult::Damaged)
    std::fprintf(stderr, "settings: %s %s; kept it as %s and %s\n", path_.c_str(), why.c_str(), aside.c_str(),
                 kept.c_str());
  // The rename is only durable once the folder entry is on disk too; until then the changes
  // count as unsaved and go again with the next save.
  if (!syncFolder(dir.string())) return fail(std::strerror(errno));
  dirty_.clear();
  return true;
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
