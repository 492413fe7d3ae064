#include "platform/services/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "platform/base/trace.h"

namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "settings_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }
  static void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  static std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<fs::path> asideFiles(const fs::path& dir) const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind("settings.json.damaged-", 0) == 0) out.push_back(e.path());
    return out;
  }
  fs::path root_;
};

// Runs `body` in a child process as an ordinary user (as root when the tests are not), so
// folder permissions hold; the child's test failures fail the test.
template <class Body>
void asOrdinaryUser(const fs::path& root, Body body) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0) {
      // Root reads and writes any folder; nobody may not. The test folder must let it in.
      fs::permissions(root, fs::perms::all, fs::perm_options::add);
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    }
    body();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's checks failed (see above)";
}

// Runs `body` in a child process and returns what it wrote on standard error. The child's
// failures fail the test. A pipe, not a file, so a file size limit in the child cannot cut it.
template <class Body>
std::string childStderr(Body body) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    ::close(fds[0]);
    ::dup2(fds[1], 2);
    body();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  ::close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  return out;
}

size_t lines(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '\n')); }

TEST_F(SettingsStoreTest, ValuesSurviveReopenAndUnwrittenKeysReadZero) {
  const fs::path dir = root_ / "deep" / "data";  // parents are created
  {
    rt::SettingsStore s;
    ASSERT_TRUE(s.open(dir.string()));
    EXPECT_EQ(s.getInt("Music"), 0);
    EXPECT_FALSE(s.hasKey("Music"));
    s.setInt("Music", 1);
    s.setInt("PolicyOff", 100);
    s.setInt("Volume", 0);
    s.setInt("Low", -2147483647 - 1);
    s.setInt("Music", 0);
  }
  rt::SettingsStore s;
  ASSERT_TRUE(s.open(dir.string()));
  EXPECT_EQ(s.path(), (dir / "settings.json").string());
  EXPECT_EQ(s.getInt("Music"), 0);
  EXPECT_TRUE(s.hasKey("Music"));
  EXPECT_EQ(s.getInt("PolicyOff"), 100);
  EXPECT_TRUE(s.hasKey("Volume"));
  EXPECT_EQ(s.getInt("Low"), -2147483647 - 1);
  EXPECT_EQ(s.getInt("Never"), 0);
  EXPECT_EQ(s.values().size(), 4u);
  // The file is what other tools see: a plain JSON object of integers.
  const auto j = nlohmann::json::parse(readFile(dir / "settings.json"));
  EXPECT_EQ(j, (nlohmann::json{{"Music", 0}, {"PolicyOff", 100}, {"Volume", 0}, {"Low", -2147483647 - 1}}));
}

TEST_F(SettingsStoreTest, WritesAreTraced) {
  rt::Trace trace;
  trace.keepLines(true);
  rt::SettingsStore s;
  ASSERT_TRUE(s.open(root_.string(), &trace));
  s.setInt("ConsentSet", 1);
  ASSERT_EQ(trace.lines().size(), 1u);
  EXPECT_EQ(trace.lines()[0]["ev"], "setting");
  EXPECT_EQ(trace.lines()[0]["key"], "ConsentSet");
  EXPECT_EQ(trace.lines()[0]["v"], 1);
}

TEST_F(SettingsStoreTest, DamagedFileIsKeptAsideReportedOnceAndStoreStartsEmpty) {
  const char* damaged[] = {
      "",                          // empty
      "{\"Music\": 1",             // cut short
      "not json at all",           //
      "[1, 2]",                    // not an object
      "{\"Music\": \"on\"}",       // text value
      "{\"Music\": 1.5}",          // fraction
      "{\"Music\": true}",         // boolean
      "{\"Music\": 99999999999}",  // beyond 32 bits
      "{\"Music\": {\"a\": 1}}",   // nested
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    const fs::path dir = root_ / std::to_string(std::hash<std::string>{}(text));
    fs::create_directories(dir);
    writeFile(dir / "settings.json", text);

    rt::SettingsStore s;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(s.open(dir.string()));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("settings.json"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(s.values().empty());
    EXPECT_EQ(s.getInt("Music"), 0);

    auto aside = asideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), text);

    // The store carries on and writes a fresh file; the damaged copy stays.
    ::testing::internal::CaptureStderr();
    s.setInt("Music", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(asideFiles(dir).size(), 1u);
    rt::SettingsStore again;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(again.open(dir.string()));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(again.getInt("Music"), 1);
  }
}

TEST_F(SettingsStoreTest, SecondDamageInTheSameSecondKeepsBothCopies) {
  for (const char* text : {"first damage", "second damage"}) {
    writeFile(root_ / "settings.json", text);
    rt::SettingsStore s;
    ::testing::internal::CaptureStderr();
    s.open(root_.string());
    ::testing::internal::GetCapturedStderr();
  }
  auto aside = asideFiles(root_);
  ASSERT_EQ(aside.size(), 2u);
  std::set<std::string> contents{readFile(aside[0]), readFile(aside[1])};
  EXPECT_EQ(contents, (std::set<std::string>{"first damage", "second damage"}));
}

TEST_F(SettingsStoreTest, FolderThatCannotBeMadeFallsBackToMemory) {
  writeFile(root_ / "plainfile", "x");
  const fs::path dir = root_ / "plainfile" / "data";  // a file where a folder should be
  rt::SettingsStore s;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(s.open(dir.string()));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(dir.string()), std::string::npos);
  ::testing::internal::CaptureStderr();
  s.setInt("Music", 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // said once, at open
  EXPECT_EQ(s.getInt("Music"), 1);
}

TEST_F(SettingsStoreTest, AReadOnlyFolderIsReadAndTheRunSaysOnceThatChangesAreNotKept) {
  const fs::path dir = root_ / "locked";
  fs::create_directories(dir);
  writeFile(dir / "settings.json", R"({"IsFirstTime": 1, "Music": 0, "honey": 1})");
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::string err = childStderr([&] {
    asOrdinaryUser(root_, [&] {
      rt::SettingsStore s;
      EXPECT_FALSE(s.open(dir.string()));
      EXPECT_EQ(s.getInt("IsFirstTime"), 1);  // no first-run defaults over the player's choices
      EXPECT_EQ(s.getInt("Music"), 0);
      EXPECT_EQ(s.getInt("honey"), 1);
      s.setInt("Music", 1);
      s.setInt("Music", 0);
      EXPECT_EQ(s.getInt("Music"), 0);
    });
  });
  EXPECT_EQ(lines(err), 1u) << err;
  EXPECT_NE(err.find("will not be kept"), std::string::npos) << err;
  EXPECT_EQ(readFile(dir / "settings.json"), R"({"IsFirstTime": 1, "Music": 0, "honey": 1})");
}

TEST_F(SettingsStoreTest, ABadValueLosesOnlyItselfAndGoesBackToItsDefault) {
  struct Case { const char* what; const char* file; std::map<std::string, int> after; };
  const Case cases[] = {
      {"text for a declared key", R"({"Music": "1", "honey": 1})", {{"Music", 1}, {"honey", 1}}},
      {"out of range", R"({"Volume": 99, "sprout": 1})", {{"Volume", 1}, {"sprout", 1}}},
      {"negative unlock", R"({"honey": -1, "Music": 0})", {{"honey", 0}, {"Music", 0}}},
      {"undeclared key with a bad value", R"({"other": 1.5, "honey": 1})", {{"honey", 1}}},
      {"beyond 32 bits", R"({"Music": 18446744073709551615, "Volume": 0})", {{"Music", 1}, {"Volume", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = root_ / std::to_string(std::hash<std::string>{}(c.what));
    fs::create_directories(dir);
    writeFile(dir / "settings.json", c.file);
    rt::SettingsStore s;
    s.declare("Music", 0, 1, 1);
    s.declare("Volume", 0, 1, 1);
    s.declare("honey", 0, 1, 0);
    s.declare("sprout", 0, 1, 0);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(s.open(dir.string()));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines(err), 1u) << err;
    EXPECT_EQ(s.values(), c.after);
    // The damaged file is kept; what was saved from it is on disk again at once.
    auto aside = asideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), c.file);
    rt::SettingsStore again;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(again.open(dir.string()));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(again.values(), c.after);
  }
}

TEST_F(SettingsStoreTest, AFifoADeviceOrAHugeFileInTheFilesPlaceIsNeverReadForEver) {
  struct Case { const char* what; std::function<void(const fs::path&)> make; };
  const Case cases[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"huge file", [](const fs::path& p) { writeFile(p, "{\"Music\": 1, \"pad\": \"" + std::string(1 << 20, 'x') + "\"}"); }},
      {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = root_ / std::to_string(std::hash<std::string>{}(c.what));
    fs::create_directories(dir);
    c.make(dir / "settings.json");
    rt::SettingsStore s;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(s.open(dir.string()));
    EXPECT_EQ(lines(::testing::internal::GetCapturedStderr()), 1u);
    EXPECT_TRUE(s.values().empty());
    EXPECT_EQ(asideFiles(dir).size(), 1u);  // kept, under another name
    ::testing::internal::CaptureStderr();
    s.setInt("Music", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    rt::SettingsStore again;
    ASSERT_TRUE(again.open(dir.string()));
    EXPECT_EQ(again.getInt("Music"), 1);
  }
}

TEST_F(SettingsStoreTest, AFailingSaveIsReportedOnceUntilASaveSucceedsAgain) {
  // A file size limit makes every write fail the way a full disk does.
  const std::string err = childStderr([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    rt::SettingsStore s;
    ASSERT_TRUE(s.open(root_.string()));
    rlimit full{8, RLIM_INFINITY}, room{RLIM_INFINITY, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    for (int v = 0; v < 5; ++v) s.setInt("Music", v);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &room), 0);
    s.setInt("Music", 7);  // goes through: the next failure is news again
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    for (int v = 0; v < 5; ++v) s.setInt("Volume", v);
    EXPECT_EQ(s.getInt("Volume"), 4);
  });
  EXPECT_EQ(lines(err), 2u) << err;
  rt::SettingsStore s;
  ASSERT_TRUE(s.open(root_.string()));
  EXPECT_EQ(s.getInt("Music"), 7);
}

// Whatever stands at a temporary name (a folder, a FIFO nobody reads), there when the store
// opens or put there while it runs, is neither opened nor removed, and saves go on. The names
// are the one earlier builds used and this store's first two.
TEST_F(SettingsStoreTest, AnythingAtATemporaryNameNeitherBlocksNorHangsASave) {
  const std::string ours = ".settings.json.tmp-" + std::to_string(::getpid()) + "-";
  struct Case { const char* what; std::string name; bool fifo, beforeOpen; };
  const Case cases[] = {
      {"folder at the old name, there at open", ".settings.json.tmp", false, true},
      {"folder at the old name, mid-run", ".settings.json.tmp", false, false},
      {"fifo at the old name, mid-run", ".settings.json.tmp", true, false},
      {"fifo at the first name, there at open", ours + "0", true, true},
      {"folder at the first name, mid-run", ours + "0", false, false},
      {"fifo at the second name, mid-run", ours + "1", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = root_ / std::to_string(std::hash<std::string>{}(c.what));
    fs::create_directories(dir);
    const fs::path blocker = dir / c.name;
    auto block = [&] {
      if (c.fifo) ASSERT_EQ(::mkfifo(blocker.c_str(), 0600), 0);
      else fs::create_directories(blocker / "junk");
    };
    if (c.beforeOpen) block();
    // In a child: a save that waited on a FIFO would never come back.
    const std::string err = childStderr([&] {
      ::alarm(10);
      rt::SettingsStore s;
      ASSERT_TRUE(s.open(dir.string()));
      if (!c.beforeOpen) block();
      s.setInt("Music", 1);
      s.setInt("Volume", 1);
    });
    EXPECT_EQ(err, "");
    rt::SettingsStore again;
    ASSERT_TRUE(again.open(dir.string()));
    EXPECT_EQ(again.getInt("Volume"), 1);
    EXPECT_TRUE(c.fifo ? fs::is_fifo(fs::symlink_status(blocker)) : fs::exists(blocker / "junk"));
  }
}

// On a full disk a damaged file stays where it is: its good values hold for the run, a later
// save that goes through writes them with the run's changes, and only then is the damaged copy
// kept aside.
TEST_F(SettingsStoreTest, ADamagedFileStaysUntilItsReplacementIsWritten) {
  const std::string damaged = R"({"Music": "on", "honey": 1, "sprout": 1, "PolicyOff": 100})";
  writeFile(root_ / "settings.json", damaged);
  auto declared = [](rt::SettingsStore& s) {
    s.declare("Music", 0, 1, 1);
    s.declare("honey", 0, 1, 0);
  };
  const std::string err = childStderr([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit full{8, RLIM_INFINITY}, room{RLIM_INFINITY, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    rt::SettingsStore s;
    declared(s);
    ASSERT_TRUE(s.open(root_.string()));
    s.setInt("Volume", 0);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &room), 0);
    EXPECT_EQ(readFile(root_ / "settings.json"), damaged);
    EXPECT_TRUE(asideFiles(root_).empty());
    EXPECT_EQ(s.values(), (std::map<std::string, int>{{"Music", 1}, {"honey", 1}, {"sprout", 1},
                                                       {"PolicyOff", 100}, {"Volume", 0}}));
    s.setInt("Volume", 1);  // room again: the salvage goes out with it
  });
  // One line for the failed replacement, one when the damaged file is kept aside.
  ASSERT_EQ(lines(err), 2u) << err;
  EXPECT_NE(err.find("cannot be written"), std::string::npos) << err;
  EXPECT_NE(err.find("kept it as"), std::string::npos) << err;
  auto aside = asideFiles(root_);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), damaged);
  rt::SettingsStore again;
  declared(again);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(again.open(root_.string()));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(again.values(), (std::map<std::string, int>{{"Music", 1}, {"honey", 1}, {"sprout", 1},
                                                         {"PolicyOff", 100}, {"Volume", 1}}));
}

TEST_F(SettingsStoreTest, DefaultDataDirFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const std::string savedHome = oldHome ? oldHome : "";

  setenv("HOME", "/home/cook", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(rt::SettingsStore::defaultDataDir(), "/data/xdg/cookgame");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(rt::SettingsStore::defaultDataDir(), "/home/cook/.local/share/cookgame");
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(rt::SettingsStore::defaultDataDir(), "/home/cook/.local/share/cookgame");

  oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

// A process killed at any instant of a write leaves either the old or a new whole file. The
// writer tells us after its first write, so a slow disk cannot make a round kill it too soon.
TEST_F(SettingsStoreTest, KilledWriterLeavesOldOrNewValuesNeverADamagedFile) {
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> waitMicros(0, 20000);
  int previous = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      rt::SettingsStore s;
      if (!s.open(root_.string())) _exit(2);
      // Two keys per value: a torn file would show them apart by more than one write. The
      // last round may have been killed between the two; level them first.
      s.setInt("b", s.getInt("a"));
      for (int v = s.getInt("a") + 1;; ++v) {
        s.setInt("a", v);
        s.setInt("b", v);
        if (ready[1] >= 0) {
          const char one = 1;
          if (::write(ready[1], &one, 1) != 1) _exit(3);
          ::close(ready[1]);
          ready[1] = -1;
        }
      }
    }
    ::close(ready[1]);
    char got = 0;
    ASSERT_EQ(::read(ready[0], &got, 1), 1) << "the writer stopped before its first write";
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(waitMicros(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";

    rt::SettingsStore s;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(s.open(root_.string()));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(asideFiles(root_).empty());
    const int a = s.getInt("a"), b = s.getInt("b");
    EXPECT_GE(a, previous + 1);  // at least the write it told us about
    EXPECT_TRUE(b == a || b == a - 1) << "a=" << a << " b=" << b;
    // Whatever the writer left half-done is gone; only the real file and the lock remain.
    for (auto& e : fs::directory_iterator(root_))
      EXPECT_TRUE(e.path().filename() == "settings.json" || e.path().filename() == ".settings.json.lock")
          << e.path();
    previous = a;
  }
}

// Two copies of the game on one folder, each saving its own key as fast as it can, both killed
// at random instants, many times: the file is always a whole JSON object, and neither copy's
// saves ever undo a value the other saved. Each writer tells us every value once its save is done.
TEST_F(SettingsStoreTest, TwoKilledWritersNeverEmptyTheFileNorUndoEachOther) {
  std::mt19937 rng(20261225);
  std::uniform_int_distribution<int> waitMicros(0, 3000);
  // In memory where the machine has it: a kill is no power loss, and a disk's flushes would
  // let only a few dozen rounds into the time this may take.
  fs::path dir = root_;
  std::string shm = "/dev/shm/settings_test_XXXXXX";
  if (fs::is_directory("/dev/shm") && mkdtemp(shm.data())) dir = shm;
  struct Cleanup {
    fs::path dir, root;
    ~Cleanup() {
      std::error_code ec;
      if (dir != root) fs::remove_all(dir, ec);
    }
  } cleanup{dir, root_};
  const char* keys[2] = {"a", "b"};
  int saved[2] = {0, 0};
  const auto budget = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  int round = 0;
  for (; round < 200 && (round < 20 || std::chrono::steady_clock::now() < budget); ++round) {
    SCOPED_TRACE(round);
    pid_t child[2];
    int told[2];
    for (int w = 0; w < 2; ++w) {
      int fds[2];
      ASSERT_EQ(::pipe(fds), 0);
      child[w] = fork();
      ASSERT_GE(child[w], 0);
      if (child[w] == 0) {
        ::close(fds[0]);
        if (w == 1) ::close(told[0]);
        rt::SettingsStore s;
        if (!s.open(dir.string())) _exit(2);
        for (int v = s.getInt(keys[w]) + 1;; ++v) {
          s.setInt(keys[w], v);
          if (::write(fds[1], &v, sizeof v) != sizeof v) _exit(3);
        }
      }
      ::close(fds[1]);
      told[w] = fds[0];
    }
    int first[2] = {0, 0};
    for (int w = 0; w < 2; ++w)
      ASSERT_EQ(::read(told[w], &first[w], sizeof first[w]), static_cast<ssize_t>(sizeof first[w])) << "writer " << w;
    const int order = static_cast<int>(rng() & 1);
    for (int k = 0; k < 2; ++k) {
      std::this_thread::sleep_for(std::chrono::microseconds(waitMicros(rng)));
      ::kill(child[k ^ order], SIGKILL);
    }
    for (int w = 0; w < 2; ++w) {
      int status = 0;
      ASSERT_EQ(::waitpid(child[w], &status, 0), child[w]);
      ASSERT_TRUE(WIFSIGNALED(status)) << "writer " << w << " stopped on its own";
      int last = first[w];
      for (int v; ::read(told[w], &v, sizeof v) == static_cast<ssize_t>(sizeof v);) last = v;
      ::close(told[w]);
      saved[w] = std::max(saved[w], last);
    }

    const auto onDisk = nlohmann::json::parse(readFile(dir / "settings.json"), nullptr, false);
    ASSERT_TRUE(onDisk.is_object()) << readFile(dir / "settings.json");
    rt::SettingsStore s;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(s.open(dir.string()));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(asideFiles(dir).empty());
    for (int w = 0; w < 2; ++w) ASSERT_GE(s.getInt(keys[w]), saved[w]) << "writer " << w << "'s save was undone";
  }
  std::printf("two killed writers: %d rounds, a=%d b=%d saves\n", round, saved[0], saved[1]);
}

}  // namespace
