// Runs the cookgame binary the way tools and players do and reads what it prints and traces.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kFixtureAssets = std::string(COOKGAME_TEST_DIR) + "/fixtures/app/assets";

struct RunResult {
  int code = -1;
  std::string out, err;
  std::vector<json> trace() const {  // stdout lines that are JSON objects
    std::vector<json> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
      json j = json::parse(l, nullptr, false);
      if (j.is_object()) lines.push_back(j);
    }
    return lines;
  }
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(::testing::TempDir()) / (std::string("cookgame_") + info->name() + "_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Every run gets its own settings folder, so no run reads what another wrote.
  RunResult run(std::vector<std::string> args, const std::string& dataName = "data") {
    args.insert(args.begin(), COOKGAME_BIN);
    args.push_back("--data-dir");
    args.push_back((dir_ / dataName).string());
    const std::string outPath = (dir_ / "stdout").string(), errPath = (dir_ / "stderr").string();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    RunResult r;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = slurp(outPath);
    r.err = slurp(errPath);
    return r;
  }

  std::string write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p) << text;
    return p.string();
  }

  fs::path dir_;
};

// Exit codes: 2 for a bad command line or script, 1 for bad data.
TEST_F(Cli, BadArgumentsAndBadDataEndWithOneLineAndTheirExitCode) {
  const std::string badScript = write("bad.txt", "{\"t\":1,\"move\":[0,0]}\n{\"t\":0.5,\"move\":[0,0]}\n");
  const std::string unknownName = write("unknown.txt", "{\"t\":0.5,\"move\":[0,0]}\n{\"t\":5,\"tap\":\"NoSuchThing\"}\n");
  // "Pan" is in the kitchen, not in the menu where the run is at 0.5 s.
  const std::string elsewhere = write("elsewhere.txt", "{\"t\":0.5,\"tap\":\"Pan\"}\n");
  const std::string lateTap = write("late.txt", "{\"t\":1e9,\"tap\":\"Menu\"}\n");
  const std::string longDrag = write("drag.txt", "{\"t\":0,\"drag\":\"Menu\",\"to\":\"Menu\",\"seconds\":1e300}\n");
  const std::string farPoint = write("far.txt", "{\"t\":0,\"move\":[1e300,0]}\n");
  const std::string folder = (dir_ / "scriptdir").string();
  fs::create_directories(folder);
  const std::string png = (dir_ / "shot.png").string();
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* mentions;
  } cases[] = {
      {{"--frobnicate"}, 2, "unknown option"},
      {{"--headless", "--until", "1e9"}, 2, "--until"},
      {{"--headless", "--until", "1e300"}, 2, "--until"},
      {{"--headless", "--until", "inf"}, 2, "--until"},
      {{"--screenshot", png, "--at", "1e308"}, 2, "--at"},
      {{"--headless", "--assets", kFixtureAssets, "--script", badScript}, 2, "line 2"},
      {{"--headless", "--assets", kFixtureAssets, "--script", lateTap}, 2, "line 1"},
      {{"--headless", "--assets", kFixtureAssets, "--script", longDrag}, 2, "\"seconds\""},
      {{"--headless", "--assets", kFixtureAssets, "--script", farPoint}, 2, "line 1"},
      {{"--headless", "--assets", kFixtureAssets, "--script", (dir_ / "none.txt").string()}, 2, "cannot read script"},
      {{"--headless", "--assets", kFixtureAssets, "--script", folder}, 2, "folder"},
      {{"--headless", "--assets", kFixtureAssets, "--script", unknownName}, 2, "line 2: 'NoSuchThing' names nothing"},
      {{"--headless", "--assets", kFixtureAssets, "--script", elsewhere}, 2, "line 1"},
      {{"--headless", "--assets", (dir_ / "missing").string()}, 1, "does not exist"},
      {{"--headless", "--assets", kFixtureAssets, "--scene", "9"}, 1, "build index 9"},
      {{"--headless", "--assets", kFixtureAssets, "--trace", (dir_ / "no/such/dir/t.log").string()}, 1, "trace"},
  };
  for (const Case& c : cases) {
    const RunResult r = run(c.args);
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(r.code, c.code) << joined << "\n" << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << joined << "\n" << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << joined << "\n" << r.err;
  }
}

// The bot has eaten the empanadas long before 500 s: there is no frame to write.
TEST_F(Cli, ScreenshotAfterTheRunEndedIsAnError) {
  const std::string png = (dir_ / "late.png").string();
  const RunResult r = run({"--scene", "2", "--autoplay", "--screenshot", png, "--at", "500"});
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.err.find("screenshot"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(png));
}

TEST_F(Cli, ListPrintsEveryObjectOfTheStartingScene) {
  const RunResult r = run({"--list", "--assets", kFixtureAssets});
  ASSERT_EQ(r.code, 0) << r.err;
  std::map<std::string, json> byPath;
  for (const json& j : r.trace()) byPath[j["path"]] = j;
  ASSERT_EQ(byPath.size(), 12u) << r.out;
  const json& shadow = byPath.at("Menu/Shadow");
  EXPECT_FALSE(shadow["active"]);
  EXPECT_EQ(shadow["position"], json::parse("[1.5, 1.0, 0.0]"));  // world, under its parent at (1, 2)
  EXPECT_EQ(byPath.at("Menu")["components"], json::parse("[\"mainmenu\"]"));
  EXPECT_TRUE(byPath.at("Canvas/play")["active"]);
}

TEST_F(Cli, ScreenshotIsAPngOfTheAskedSize) {
  const std::string png = (dir_ / "shot.png").string();
  const RunResult r = run({"--screenshot", png, "--at", "0.5", "--size", "320x180", "--assets", kFixtureAssets});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string bytes = slurp(png);
  ASSERT_GE(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
  };
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(be32(16), 320u);
  EXPECT_EQ(be32(20), 180u);
}

// The menu's Play chain (two 0.2 s scale tweens, then a 0.2 s delayed call) and its 4 s arming
// call must land at the same distances whatever the frame rate.
TEST_F(Cli, ChainsKeepTheirTimesAtEveryFrameRate) {
  const std::string script = write("play.txt", "{\"t\":4.5,\"tap\":\"mainmenu.play\"}\n");
  for (const char* fps : {"30", "60", "144"}) {
    const RunResult r = run({"--headless", "--fps", fps, "--until", "6", "--assets", kFixtureAssets, "--script",
                       script, "--trace", "-"},
                      std::string("data") + fps);
    ASSERT_EQ(r.code, 0) << fps << ": " << r.err;
    std::map<std::string, double> at;
    for (const json& j : r.trace())
      if (j["ev"] == "call") at[j["method"]] = j["t"];
    ASSERT_TRUE(at.count("StartGame") && at.count("playfunc") && at.count("load")) << fps << "\n" << r.out;
    EXPECT_NEAR(at["StartGame"], 4.0, 1e-9) << fps;
    // The press lands in the first frame at or after 4.5 s and clicks on the release a frame later.
    EXPECT_GT(at["playfunc"], 4.5) << fps;
    EXPECT_LT(at["playfunc"], 4.5 + 2.0 / std::stoi(fps) + 0.001) << fps;
    EXPECT_NEAR(at["load"] - at["playfunc"], 0.6, 0.0011) << fps;  // stamps carry 3 decimals
  }
}

TEST_F(Cli, BotDragsOntoTheWantedTagThenTapsAndGivesUpWhenNothingIsArmed) {
  const RunResult r = run({"--headless", "--scene", "3", "--autoplay", "--assets", kFixtureAssets, "--trace", "-"});
  EXPECT_NE(r.code, 0);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("nothing armed for 30 s"), std::string::npos) << r.err;
  std::vector<std::string> steps;
  for (const json& j : r.trace()) {
    if (j["ev"] == "bot" && j["op"] != "wait") steps.push_back("bot " + j.value("op", "") + " " + j.value("item", j.value("target", "")));
    if (j["ev"] == "call") steps.push_back("call " + j.value("method", ""));
  }
  const std::vector<std::string> expected = {"bot drag Oil", "call next_active", "bot tap Stove", "call rate_us",
                                             "bot fail "};
  EXPECT_EQ(steps, expected);
}

// The whole empanadas recipe, played by the bot from its scene.
TEST_F(Cli, BotCooksAndEatsTheEmpanadas) {
  const RunResult r = run({"--headless", "--scene", "2", "--autoplay", "--trace", "-"});
  EXPECT_EQ(r.code, 0) << r.err;
  std::vector<std::string> stages;
  int bites = 0, wins = 0;
  bool honey = false;
  for (const json& j : r.trace()) {
    const std::string ev = j.value("ev", "");
    if (ev == "call") {
      const std::string m = j.value("method", "");
      if (m == "seq1completed" || m == "seq2completed" || m == "seq3completed" || m == "fryingdone")
        stages.push_back(m);
    }
    if (ev == "sound" && j.value("op", "") != "stop") {
      if (j.value("clip", "") == "bite") ++bites;
      if (j.value("clip", "") == "lvlwin") ++wins;
    }
    if (ev == "setting" && j.value("key", "") == "honey" && j.value("v", 0) == 1) honey = true;
  }
  EXPECT_EQ(stages, (std::vector<std::string>{"seq1completed", "seq2completed", "seq3completed", "fryingdone"}));
  EXPECT_EQ(bites, 5);
  EXPECT_EQ(wins, 1);
  EXPECT_TRUE(honey);
}

// The whole honey chilli recipe, played by the bot from its scene on a fresh data folder.
TEST_F(Cli, BotCooksAndEatsTheHoneyChilli) {
  const RunResult r = run({"--headless", "--scene", "3", "--autoplay", "--trace", "-"});
  EXPECT_EQ(r.code, 0) << r.err;
  std::vector<std::string> stages;
  int bites = 0, wins = 0;
  bool sprout = false;
  for (const json& j : r.trace()) {
    const std::string ev = j.value("ev", "");
    if (ev == "call") {
      const std::string m = j.value("method", "");
      if (m == "seq1completed" || m == "seq2completed") stages.push_back(m);
    }
    if (ev == "sound" && j.value("op", "") != "stop") {
      if (j.value("clip", "") == "bite") ++bites;
      if (j.value("clip", "") == "lvlwin") ++wins;
    }
    if (ev == "setting" && j.value("key", "") == "sprout" && j.value("v", 0) == 1) sprout = true;
  }
  EXPECT_EQ(stages, (std::vector<std::string>{"seq1completed", "seq2completed"}));
  EXPECT_EQ(bites, 5);
  EXPECT_EQ(wins, 1);
  EXPECT_TRUE(sprout);
}

// The whole meat recipe from its scene: the bowl, the pan's two stages, the meal; no unlock.
TEST_F(Cli, BotCooksAndEatsTheMeat) {
  const RunResult r = run({"--headless", "--scene", "5", "--autoplay", "--trace", "-"});
  EXPECT_EQ(r.code, 0) << r.err;
  std::vector<std::string> stages;
  int bites = 0, wins = 0, keys = 0;
  for (const json& j : r.trace()) {
    const std::string ev = j.value("ev", "");
    if (ev == "call") {
      const std::string m = j.value("method", "");
      if (m == "part1Start" || m == "part2Start" || m == "part3Start" || m == "Eat") stages.push_back(m);
    }
    if (ev == "sound" && j.value("op", "") != "stop") {
      if (j.value("clip", "") == "bite") ++bites;
      if (j.value("clip", "") == "lvlwin") ++wins;
    }
    if (ev == "setting" && (j.value("key", "") == "honey" || j.value("key", "") == "sprout")) ++keys;
  }
  EXPECT_EQ(stages, (std::vector<std::string>{"part3Start", "part1Start", "part2Start", "Eat"}));
  EXPECT_EQ(bites, 5);
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(keys, 0);
}

// The whole egg roll recipe, played by the bot from its scene on a fresh data folder: egg taps,
// whisk, pours, spoon, stove, pan, oil, three ladles, the flip and the roll. Its meal unlocks
// nothing.
TEST_F(Cli, BotCooksAndEatsTheEggRoll) {
  const RunResult r = run({"--headless", "--scene", "4", "--autoplay", "--trace", "-"});
  EXPECT_EQ(r.code, 0) << r.err;
  std::vector<std::string> stages;
  int bites = 0, wins = 0, scoops = 0, eggs = 0, keys = 0;
  for (const json& j : r.trace()) {
    const std::string ev = j.value("ev", "");
    if (ev == "call") {
      const std::string m = j.value("method", "");
      if (m == "seq1Completed" || m == "seq2Completed") stages.push_back(m);
      scoops += m == "AddMixture";
      eggs += m == "EggStart";
    }
    if (ev == "sound" && j.value("op", "") != "stop") {
      if (j.value("clip", "") == "bite") ++bites;
      if (j.value("clip", "") == "lvlwin") ++wins;
    }
    if (ev == "setting" && (j.value("key", "") == "honey" || j.value("key", "") == "sprout")) ++keys;
  }
  EXPECT_EQ(stages, (std::vector<std::string>{"seq1Completed", "seq2Completed"}));
  EXPECT_EQ(eggs, 4);
  EXPECT_EQ(scoops, 3);
  EXPECT_EQ(bites, 5);
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(keys, 0);
}

// From launch: consent, menu, selection, the empanadas, Next, selection, the honey chilli,
// Next, selection, the egg roll (unlocked by the honey chilli), Next, selection, the meat (open
// from the start), Next, then Home.
TEST_F(Cli, BotPlaysTheGameFromLaunchAndEndsOnTheMainMenu) {
  const RunResult r = run({"--headless", "--autoplay", "--trace", "-"});
  EXPECT_EQ(r.code, 0) << r.err;
  std::vector<int> scenes;
  std::vector<std::string> shell;
  std::map<std::string, int> keys;
  int wins = 0;
  json last;
  for (const json& j : r.trace()) {
    const std::string ev = j.value("ev", "");
    if (ev == "scene") scenes.push_back(j.value("index", -1));
    if (ev == "sound" && j.value("op", "") != "stop" && j.value("clip", "") == "lvlwin") ++wins;
    if (ev == "bot" && j.value("op", "") == "tap" && j.contains("as")) {
      const std::string as = j.value("as", "");
      if (as == "consent" || as == "play" || as == "recipe" || as == "next" || as == "settings" || as == "home")
        shell.push_back(as);
    }
    if (ev == "setting") keys[j.value("key", "")] = j.value("v", 0);
    if (ev == "bot") last = j;
  }
  EXPECT_EQ(scenes, (std::vector<int>{0, 6, 1, 6, 2, 6, 1, 6, 3, 6, 1, 6, 4, 6, 1, 6, 5, 6, 1, 6, 0}));
  EXPECT_EQ(shell, (std::vector<std::string>{"consent", "play", "recipe", "next", "recipe", "next", "recipe",
                                             "next", "recipe", "next", "settings", "home"}));
  EXPECT_EQ(wins, 4);  // every recipe eaten to the end
  EXPECT_EQ(keys["honey"], 1);
  EXPECT_EQ(keys["sprout"], 1);
  EXPECT_EQ(last.value("op", ""), "done");
  EXPECT_EQ(last.value("scene", -1), 0);
}

// Consent is stored: a second run on the same data folder goes straight to the menu's Play.
TEST_F(Cli, BotSkipsTheConsentGateOnASecondRun) {
  const std::vector<std::string> firstSeconds = {"--headless", "--autoplay", "--until", "6", "--trace", "-"};
  std::vector<std::string> taps[2];
  for (auto& seen : taps) {
    const RunResult r = run(firstSeconds, "shared");
    ASSERT_EQ(r.code, 0) << r.err;
    for (const json& j : r.trace())
      if (j.value("ev", "") == "bot" && j.value("op", "") == "tap") seen.push_back(j.value("as", ""));
  }
  EXPECT_EQ(taps[0], (std::vector<std::string>{"consent", "play"}));
  EXPECT_EQ(taps[1], (std::vector<std::string>{"play"}));
}

// Under a file size limit every save and the screenshot fail the way a full disk makes them:
// one line each, and the game goes on to its end instead of dying of the limit's signal.
TEST_F(Cli, AFileSizeLimitFailsTheSavesAndTheScreenshotWithALineEach) {
  const std::string png = (dir_ / "shot.png").string(), data = (dir_ / "data").string();
  std::vector<std::string> args = {COOKGAME_BIN, "--screenshot", png, "--at", "0.5", "--size", "320x180",
                                   "--data-dir", data};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // A pipe for standard error, so the limit cannot cut what the game says.
    ::dup2(err[1], STDERR_FILENO);
    ::close(err[0]);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    std::signal(SIGXFSZ, SIG_DFL);  // as a shell starts it, whatever this test process does
    const rlimit limit{8, 8};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(90);
    ::execv(argv[0], argv.data());
    _exit(91);
  }
  ::close(err[1]);
  std::string said;
  char buf[4096];
  for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
  ::close(err[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n" << said;
  EXPECT_EQ(WEXITSTATUS(status), 1) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
  EXPECT_NE(said.find("settings: could not save"), std::string::npos) << said;
  EXPECT_NE(said.find("screenshot: cannot write"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(png));  // no cut-off picture left behind
}

}  // namespace
