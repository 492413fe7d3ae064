/*
 * Keeps integer settings in memory and mirrors them to a JSON file. Opening loads the file into
 * the map, or moves an unusable one aside and starts empty; from then on reads come from the map
 * alone. Each change updates the map first and then rewrites the file from all of it. An empty
 * path_ marks a store that works in memory only, and setInt checks it before saving. Until open
 * succeeds, nothing reaches the disk.
 */
#include "platform/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/trace.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "settings.json";
// One fixed temporary name: a write killed half-way leaves at most this file, which the next
// open throws away (the rename never happened, so settings.json still holds the old values).
constexpr const char* kTempName = ".settings.json.tmp";

enum class ReadResult { Missing, Ok, Damaged };

// Values are gathered in a local map and handed to `out` only on Ok, so one bad entry rejects the
// entire file and leaves `out` as it was. `why` is filled only for Damaged, worded to follow the
// path in a message.
ReadResult readValues(const std::string& path, std::map<std::string, int>& out, std::string& why) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as present and ends up
  // Damaged, not Missing.
  if (!fs::exists(fs::symlink_status(path, ec))) return ReadResult::Missing;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = std::string("cannot be read (") + std::strerror(errno) + ")";
    return ReadResult::Damaged;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  if (in.bad()) {
    why = "cannot be read";
    return ReadResult::Damaged;
  }
  // The false turns parse exceptions off; malformed text comes back as a discarded value, tested
  // next.
  nlohmann::json j = nlohmann::json::parse(buf.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    why = "is not a JSON object";
    return ReadResult::Damaged;
  }
  std::map<std::string, int> values;
  for (auto& [key, v] : j.items()) {
    bool fits = false;
    // The range is checked in 64 bits before narrowing: 2147483648 is refused instead of wrapping
    // to a negative int. A number written as 3.0 is a float to the parser and is refused too.
    if (v.is_number_integer()) {
      const auto n = v.get<long long>();
      fits = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
    }
    if (!fits) {
      why = "holds a value that is not a 32-bit integer under \"" + key + "\"";
      return ReadResult::Damaged;
    }
    values[key] = static_cast<int>(v.get<long long>());
  }
  out = std::move(values);
  return ReadResult::Ok;
}

// Keeps the damaged file under a name of its own; never overwrites an earlier one.
bool moveAside(const std::string& path, std::string& aside) {
  const std::string base = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  aside = base;
  std::error_code ec;
  // A second damaged file within the same second gets "-1" after the base name, a third "-2".
  for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
  return std::rename(path.c_str(), aside.c_str()) == 0;
}

// write may take fewer bytes than asked, so the loop resumes after the part taken; a signal
// interruption is retried. On false, errno holds the reason.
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

bool SettingsStore::open(const std::string& dataDir, Trace* trace) {
  trace_ = trace;
  values_.clear();
  path_.clear();

  std::error_code ec;
  fs::create_directories(dataDir, ec);
  // Creating a folder that already exists succeeds even if it is read-only, hence the separate
  // access check.
  if (ec || !fs::is_directory(dataDir, ec) || ::access(dataDir.c_str(), W_OK) != 0) {
    std::fprintf(stderr,
                 "settings: cannot create or write the data folder %s; settings will not be kept "
                 "after this run (check the folder's permissions or set XDG_DATA_HOME)\n",
                 dataDir.c_str());
    return false;
  }

  const std::string path = (fs::path(dataDir) / kFileName).string();
  fs::remove(fs::path(dataDir) / kTempName, ec);

  std::string why;
  switch (readValues(path, values_, why)) {
    case ReadResult::Missing:
    case ReadResult::Ok:
      break;
    case ReadResult::Damaged: {
      values_.clear();
      std::string aside;
      if (!moveAside(path, aside)) {
        // Writing now would destroy the only copy, so this run keeps its settings in memory.
        std::fprintf(stderr,
                     "settings: %s %s and cannot be moved aside (%s); starting with defaults, "
                     "not saving this run\n",
                     path.c_str(), why.c_str(), std::strerror(errno));
        return true;
      }
      std::fprintf(stderr, "settings: %s %s; kept it as %s and started with defaults\n", path.c_str(),
                   why.c_str(), aside.c_str());
      // Puts the move itself on disk before any new settings file is written.
      syncFolder(dataDir);
      break;
    }
  }
  // Set only here, so the early returns above leave the store in memory only, even the one that
  // returns true.
  path_ = path;
  return true;
}

// A stored 0 and an absent key look alike here; hasKey tells them apart.
int SettingsStore::getInt(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool SettingsStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void SettingsStore::setInt(const std::string& key, int value) {
  // Memory changes before the save, so after a failure the new value still reads back, and the
  // next successful save includes it.
  values_[key] = value;
  if (!path_.empty() && !save())
    std::fprintf(stderr, "settings: could not save %s (%s); the change holds for this run only\n",
                 path_.c_str(), std::strerror(errno));
  if (trace_) trace_->emit("setting", {{"key", key}, {"v", value}});
}

bool SettingsStore::save() const {
  if (path_.empty()) return false;
  const fs::path dir = fs::path(path_).parent_path();
  const std::string temp = (dir / kTempName).string();

  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values_) j[k] = v;
  // Invalid UTF-8 in a key is written as the replacement character; the default handler would
  // throw.
  const std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The data must be on disk before the rename, or a crash could leave the final name pointing at
  // incomplete contents.
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  // close and unlink may overwrite errno, which setInt prints.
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
  // Last resort when neither variable is usable: a folder under the current directory, so the
  // location depends on where the program starts.
  return (fs::current_path(ec) / "cookgame-data").string();
}

}  // namespace rt
