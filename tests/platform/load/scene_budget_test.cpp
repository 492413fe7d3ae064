#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "app/autoplay.h"
#include "app/session.h"
#include "platform/load/scene_loader.h"
#include "platform/time/animation_passes.h"
#include "platform/base/scene_rules.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

extern char** environ;

using namespace rt;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kBuiltAssets = fs::path(COOKGAME_BIN).parent_path() / "assets";

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string repeat(const std::string& s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

const std::string kCamera = R"({"name": "Main Camera", "tag": "MainCamera", "camera": {}})";

// Objects of the given JSON text, `n` of them, after the camera.
std::string scene(const std::string& object, size_t n) {
  std::string body = repeat(object + ",", n);
  return R"({"objects": [)" + body + kCamera + "]}";
}

}  // namespace

// Floods that each value of the file allows but their sum would not: the game ends at load
// with one line and exit 1, having used little memory. Files are made here, just under the
// file limit where size is what floods.
TEST(SceneBudget, FloodFilesEndWithOneLineAndExitOneInLittleMemory) {
  const size_t nearLimit = rules::kMaxSceneBytes - 1024;
  struct Case { const char* what; std::function<std::string()> make; const char* says; };
  const Case cases[] = {
      {"a clip of 10,000 events looping every millisecond",
       [] {
         return scene(R"({"name": "a", "animator": {"enabled": true, "clips": [{"length": 0.001, "events": [)" +
                          repeat(R"([0, "x"],)", 9999) + R"([0, "x"]]}]}})", 1);
       },
       "events a second"},
      {"many effects, each within its own cap",
       [] { return scene(R"({"name": "p", "particles": {"rate": 5000, "lifetime": 2, "playOnAwake": true}})", 1500); },
       "all effects together"},
      {"bare objects", [] { return scene(R"({"name": "o"})", rules::kMaxObjects + 1); }, "objects"},
      {"nested lists", [&] { return R"({"objects": )" + std::string(nearLimit / 2, '[') + std::string(nearLimit / 2, ']') + "}"; },
       "nested deeper"},
      {"nested objects", [&] { return repeat(R"({"a":)", nearLimit / 6) + "0" + std::string(nearLimit / 6, '}'); },
       "nested deeper"},
      {"a flat list of values", [&] { return R"({"objects": [)" + repeat("0,", nearLimit / 2) + "0]}"; }, "values"},
      {"a file past the size limit", [] { return std::string(rules::kMaxSceneBytes + 1, ' '); }, "larger than"},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir("scene_budget_test");
    fs::create_directories(dir / "assets" / "scenes");
    fs::create_directory_symlink(kBuiltAssets / "art", dir / "assets" / "art");
    fs::create_directory_symlink(kBuiltAssets / "sounds", dir / "assets" / "sounds");
    std::ofstream(dir / "assets" / "scenes" / "build.json") << R"({"0": "flood.json"})";
    std::ofstream(dir / "assets" / "scenes" / "flood.json", std::ios::binary) << c.make();

    const std::string err = (dir / "stderr").string();
    std::vector<std::string> args = {COOKGAME_BIN, "--headless", "--until", "5", "--assets", (dir / "assets").string(),
                                     "--data-dir", (dir / "data").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    rusage use{};
    ASSERT_EQ(wait4(pid, &status, 0, &use), pid);
    const long peakMb = use.ru_maxrss / 1024;
    const std::string text = slurp(err);
    ASSERT_TRUE(WIFEXITED(status)) << c.what;
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.what << ": " << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << c.what << ": " << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << c.what << ": " << text;
    // The game and its assets take some tens of megabytes (more under the sanitizers); a flood
    // must add little to that.
    EXPECT_LT(peakMb, 300) << c.what;
    std::printf("  %-52s peak %ld MB\n", c.what, peakMb);
  }
}

namespace {

struct Totals {
  size_t values = 0, objects = 0;
  int depth = 0;
  double particles = 0, eventsPerSecond = 0;
};

void countValues(const json& j, int depth, Totals& t) {
  ++t.values;
  t.depth = std::max(t.depth, depth);
  if (j.is_structured())
    for (const json& e : j) countValues(e, depth + 1, t);
}

void countObjects(const json& list, Totals& t) {
  for (const json& o : list) {
    ++t.objects;
    if (o.contains("particles")) {
      const json& p = o["particles"];
      const double duration = p.value("duration", 1.0), lifetime = p.value("lifetime", 1.0);
      const double bursts = p.value("loop", true) && duration > 0 ? std::ceil(lifetime / duration) + 1 : 1;
      t.particles += p.value("rate", 20.0) * lifetime + p.value("burst", 0.0) * bursts;
    }
    if (o.contains("animator")) {
      double busiest = 0;
      for (const json& c : o["animator"].value("clips", json::array())) {
        const double n = static_cast<double>(c.value("events", json::array()).size()), length = c.value("length", 1.0);
        busiest = std::max(busiest, c.value("loop", true) && length > 0 ? n / length : n);
      }
      t.eventsPerSecond += busiest;
    }
    if (o.contains("children")) countObjects(o["children"], t);
  }
}

}  // namespace

// Every scene we ship stays far inside every budget: under a quarter of each.
TEST(SceneBudget, ShippedScenesUseUnderAQuarterOfEachBudget) {
  int scenes = 0;
  for (const auto& e : fs::directory_iterator(kBuiltAssets / "scenes")) {
    if (e.path().filename() == "build.json") continue;
    ++scenes;
    const std::string text = slurp(e.path());
    const std::string name = e.path().filename().string();
    json doc;
    std::string why;
    ASSERT_TRUE(parseSceneText(text, doc, why)) << name << ": " << why;
    Totals t;
    countValues(doc, 1, t);
    countObjects(doc["objects"], t);
    EXPECT_LT(text.size(), rules::kMaxSceneBytes / 4) << name;
    EXPECT_LT(t.values, rules::kMaxJsonValues / 4) << name;
    EXPECT_LT(t.depth, rules::kMaxJsonDepth / 4) << name;
    EXPECT_LT(t.objects, rules::kMaxObjects / 4) << name;
    EXPECT_LT(t.particles, rules::kMaxSceneParticles / 4) << name;
    EXPECT_LT(t.eventsPerSecond, rules::kMaxEventsPerSecond / 4) << name;
  }
  EXPECT_GE(scenes, 7);

  // The busiest frame of a whole game played by the bot, from the menu through every recipe.
  testsupport::TempDir dir("scene_budget_test");
  app::Options options;
  options.headless = true;
  options.assetDir = kBuiltAssets.string();
  options.dataDir = (dir / "data").string();
  app::Session session;
  std::string error;
  ASSERT_TRUE(session.start(options, false, error)) << error;
  Engine& engine = session.engine();
  app::Autoplay bot(engine, 60);
  size_t busiest = 0;
  std::set<int> visited;
  for (long k = 0; k < 60L * 60 * 20 && !bot.done(); ++k) {
    InputFrame in;
    bot.step(in);
    ASSERT_FALSE(bot.failed()) << bot.failure();
    engine.frame(1.0 / 60, in);
    ASSERT_FALSE(engine.quitRequested()) << session.loadFailure();
    busiest = std::max(busiest, engine.timeline().lastAdvanceRan());
    visited.insert(engine.activeScene());
  }
  EXPECT_TRUE(bot.done());
  EXPECT_TRUE(visited.count(2) && visited.count(3) && visited.count(4)) << "the bot cooked every recipe";
  EXPECT_LT(busiest, rules::kMaxCallsPerFrame / 4);
  std::printf("  busiest frame of a whole game: %zu calls\n", busiest);
}

// What a scene does at run time is bounded too: calls made by code, and effects copied or
// played by code, never exceed the scene's budgets.
TEST(SceneBudget, RunTimeFloodsAreStoppedOrCapped) {
  {
    // A flood of calls due in one frame ends the game like a bad scene: the reason, then quit.
    testsupport::TestEngine t;
    ASSERT_TRUE(t.loadJson(R"({"objects": [{"name": "a"}]})"));
    int ran = 0;
    for (size_t i = 0; i < rules::kMaxCallsPerFrame * 3; ++i) t->timeline().scheduleIn(0.001, 0, [&] { ++ran; });
    t.step();
    EXPECT_EQ(static_cast<size_t>(ran), rules::kMaxCallsPerFrame);
    EXPECT_TRUE(t->quitRequested());
    ASSERT_FALSE(t->lastLoadErrors().empty());
    EXPECT_NE(t->lastLoadErrors()[0].text().find("floods its timeline"), std::string::npos)
        << t->lastLoadErrors()[0].text();
    EXPECT_EQ(t->lastLoadErrors().size(), 1u);
    t.step();  // still quitting: no second line
    EXPECT_EQ(t->lastLoadErrors().size(), 1u);
  }
  {
    // Effects each within their own cap, played by code: together they keep no more than the
    // scene's budget alive.
    testsupport::TestEngine t;
    const std::string fx = R"({"name": "p", "particles": {"rate": 5000, "lifetime": 2}})";
    ASSERT_TRUE(t.loadJson(R"({"objects": [)" + fx + "]}")) << t.errors[0].text();
    Obj p = t.world().find("p");
    for (int i = 0; i < 9; ++i) t.world().instantiate(p);
    for (ObjectId id : t.world().sceneOrder()) playParticles(t.world(), id);
    t.stepFor(1.5);
    size_t alive = 0;
    for (ObjectId id : t.world().sceneOrder())
      if (const GameObject* g = t.world().get(id); g && g->particles) alive += g->particles->live.size();
    EXPECT_EQ(alive, static_cast<size_t>(rules::kMaxSceneParticles));
  }
}
