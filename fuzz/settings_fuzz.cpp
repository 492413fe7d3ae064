// The settings file on any bytes: the store opens, every declared key it then holds lies in its
// range, a write goes through, and the next open reads it back without complaint. On the way:
// the first open happens on a full disk (the file must stay as it was, byte for byte, so what
// it holds is salvaged again), a second copy of the game saves into the same folder (neither
// undoes the other), and a save fails after the damaged file was replaced (nothing is lost,
// the failed change goes out with the next save).
#include <csignal>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "platform/services/settings_store.h"
#include "shell/setting_keys.h"

namespace {

namespace fs = std::filesystem;

void fail(const char* what) {
  std::fprintf(stderr, "settings_fuzz: %s\n", what);
  std::abort();
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every write past the limit fails the way a full disk makes it fail.
void diskFull(bool full) {
  static const bool ignored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
  (void)ignored;
  const rlimit limit{full ? 1 : RLIM_INFINITY, RLIM_INFINITY};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) fail("cannot set the file size limit");
}

bool inRange(const rt::SettingsStore& s) {
  const struct { const char* key; int lo, hi; } keys[] = {{"IsFirstTime", 0, 1}, {"Music", 0, 1}, {"Volume", 0, 1},
                                                         {"PolicyOff", 0, 100}, {"ConsentSet", 0, 1},
                                                         {"honey", 0, 1}, {"sprout", 0, 1},
                                                         {"honeySeen", 0, 1}, {"sproutSeen", 0, 1}};
  for (const auto& k : keys)
    if (s.hasKey(k.key) && (s.getInt(k.key) < k.lo || s.getInt(k.key) > k.hi)) return false;
  return true;
}

size_t asideCount(const fs::path& dir) {
  size_t n = 0;
  for (auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().rfind("settings.json.damaged-", 0) == 0;
  return n;
}

// A fresh copy of the game opening the folder sees `expected`.
void expectOnDisk(const fs::path& dir, const std::map<std::string, int>& expected, const char* what) {
  rt::SettingsStore s;
  declareSettingKeys(s);
  if (!s.open(dir.string()) || s.values() != expected) fail(what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Saves flush to disk; in memory, where there is memory to spare, the fuzzer runs far faster.
  static const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fuzzsupport::scratch();
  static const fs::path dir = base / ("cookgame_settings_fuzz_" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(dir, ec);  // damaged copies kept aside would pile up otherwise
  fs::create_directories(dir);
  fuzzsupport::writeFile(dir / "settings.json", data, size);
  const std::string original = slurp(dir / "settings.json");

  rt::SettingsStore store;
  declareSettingKeys(store);
  diskFull(true);
  const bool opened = store.open(dir.string());
  diskFull(false);
  if (!opened) fail("the folder is writable: it must open");
  if (slurp(dir / "settings.json") != original || asideCount(dir) != 0)
    fail("a damaged file left its place though its replacement could not be written");
  if (!inRange(store)) fail("a declared key is out of its range");
  store.setInt("Music", 0);  // now the salvage goes out, and a damaged file is kept aside
  expectOnDisk(dir, store.values(), "a write did not read back");

  // A second copy of the game on the same folder: each keeps what the other saved.
  rt::SettingsStore other;
  declareSettingKeys(other);
  if (!other.open(dir.string()) || other.values() != store.values()) fail("the second copy read another file");
  other.setInt("honey", 1);
  store.setInt("Volume", 1);
  if (store.getInt("honey") != 1 || other.getInt("Music") != 0)
    fail("one copy's save undid the other's");
  expectOnDisk(dir, store.values(), "the merged save did not read back");

  // A failed save after the replacement: the file stays whole, the change goes out next time.
  const std::string before = slurp(dir / "settings.json");
  diskFull(true);
  store.setInt("sprout", 1);
  diskFull(false);
  if (slurp(dir / "settings.json") != before) fail("a failed save changed the file");
  store.setInt("PolicyOff", 100);
  if (store.getInt("sprout") != 1 || store.getInt("honey") != 1) fail("a failed save lost a value");
  expectOnDisk(dir, store.values(), "the change of a failed save was not saved by the next");
  fs::remove_all(dir, ec);
  return 0;
}
