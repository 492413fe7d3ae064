// The scene loader on damaged scenes, and the game played on what it accepts. Inputs are the
// real scenes, mutated as parsed JSON (a number nudged or swapped, a flag flipped, a name
// replaced by another of the file, an entry dropped, doubled or moved, a key dropped), so most
// stay loadable and the stage code behind them runs. Each input is loaded at the build index of
// the real scene it most resembles, then the player bot plays it for three minutes of game time
// (a shell scene one), headless, drawing a frame each second. A run ends by printing how many
// inputs loaded, played, reached the damaged recipe's chains, finished one of its stages and
// saved its unlock.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game_types.h"
#include "core/GameManager.h"
#include "fuzz_support.h"
#include "platform/engine.h"
#include "platform/base/bounded_file.h"
#include "platform/load/scene_loader.h"
#include "platform/base/scene_rules.h"
#include "shell/setting_keys.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFps = 60;
constexpr double kPlaySeconds = 180;  // a recipe takes the bot about two minutes
constexpr double kShellSeconds = 60;

std::set<std::string> topNames(const json& doc) {
  std::set<std::string> names;
  if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array())
    for (const json& o : doc["objects"])
      if (o.is_object() && o.contains("name") && o["name"].is_string()) names.insert(o["name"].get<std::string>());
  return names;
}

// One asset folder per build index: the real art, sounds and scenes, with that index's scene
// replaced by the input (the folder is fixed, so only the file changes between inputs).
struct Stage {
  fs::path root;
  std::set<std::string> names;  // the real scene's top-level objects
};

const std::map<int, Stage>& stages() {
  static const std::map<int, Stage> all = [] {
    rt::AssetCatalog real;
    std::string error;
    if (!real.scan(fuzzsupport::assetDir(), error)) {
      std::fprintf(stderr, "scene_fuzz: %s (set COOKGAME_FUZZ_ASSETS)\n", error.c_str());
      std::abort();
    }
    std::map<int, Stage> out;
    for (const auto& [index, file] : real.buildList()) {
      Stage s;
      s.root = fuzzsupport::scratch() / ("as" + std::to_string(index));
      fs::create_directories(s.root / "scenes");
      fs::create_directory_symlink(fs::absolute(fs::path(real.root()) / "art"), s.root / "art");
      fs::create_directory_symlink(fs::absolute(fs::path(real.root()) / "sounds"), s.root / "sounds");
      json build = json::object();
      for (const auto& [i, f] : real.buildList()) {
        const std::string name = i == index ? "fuzz.json" : fs::path(f).filename().string();
        if (i != index) fs::copy_file(f, s.root / "scenes" / name, fs::copy_options::overwrite_existing);
        build[std::to_string(i)] = name;
      }
      const std::string text = build.dump();
      fuzzsupport::writeFile(s.root / "scenes" / "build.json", reinterpret_cast<const uint8_t*>(text.data()),
                             text.size());
      json doc;
      std::string why;
      std::string scene;
      if (rt::readBoundedFile(file, rt::rules::kMaxSceneBytes, scene, why) == rt::FileRead::Ok &&
          rt::parseSceneText(scene, doc, why))
        s.names = topNames(doc);
      out[index] = std::move(s);
    }
    return out;
  }();
  return all;
}

// The build index whose real scene shares the most top-level names with the input.
int closestIndex(const json& doc) {
  const std::set<std::string> names = topNames(doc);
  int best = stages().begin()->first;
  size_t bestShared = 0;
  for (const auto& [index, s] : stages()) {
    size_t shared = 0;
    for (const std::string& n : names) shared += s.names.count(n);
    if (shared > bestShared) {
      best = index;
      bestShared = shared;
    }
  }
  return best;
}

struct Tally {
  long inputs = 0, loaded = 0, played = 0, chains = 0, stagesDone = 0, unlocks = 0;
  ~Tally() {
    std::fprintf(stderr,
                 "scene_fuzz: %ld scene inputs, %ld loaded, %ld played by the bot, %ld reached a damaged "
                 "stage's chains, %ld finished a damaged stage, %ld saved its unlock\n",
                 inputs, loaded, played, chains, stagesDone, unlocks);
  }
};
Tally tally;

bool isRecipe(int index) { return index != 0 && index != 1 && index != 6; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  json doc;
  std::string why;
  if (!rt::parseSceneText(text, doc, why)) return 0;
  ++tally.inputs;
  const int index = closestIndex(doc);
  const Stage& stage = stages().at(index);
  fuzzsupport::writeFile(stage.root / "scenes" / "fuzz.json", data, size);

  rt::Engine engine;
  std::string error;
  if (!engine.assets().scan(stage.root.string(), error)) {
    std::fprintf(stderr, "scene_fuzz: %s\n", error.c_str());
    std::abort();
  }
  registerGameTypes(engine.registry());
  GameManager::reset();
  // A fresh settings folder: no unlock or consent carries over from the input before.
  const fs::path dataDir = fuzzsupport::scratch() / "data";
  std::error_code ec;
  fs::remove_all(dataDir, ec);
  declareSettingKeys(engine.settings());
  engine.settings().open(dataDir.string(), &engine.trace());
  engine.setRenderEnabled(false);

  bool gestured = false, chain = false, stageDone = false, unlock = false;
  engine.trace().addListener([&](const json& ev) {
    const std::string kind = ev.value("ev", "");
    if (kind == "bot") {
      const std::string op = ev.value("op", "");
      gestured = gestured || op == "drag" || op == "tap";
    } else if (kind == "call" && !ev.contains("missing")) {
      // A call after the bot's first gesture in the damaged recipe itself: a drop or a tap ran
      // its stage code.
      const bool damaged = isRecipe(index) && engine.activeScene() == index;
      chain = chain || (gestured && damaged);
      const std::string method = ev.value("method", "");
      stageDone = stageDone || (damaged && method.find("ompleted") != std::string::npos);
    } else if (kind == "setting") {
      const std::string key = ev.value("key", "");
      unlock = unlock || (engine.activeScene() == index && (key == "honey" || key == "sprout") && ev.value("v", 0) == 1);
    }
  });

  std::vector<rt::LoadError> errors;
  if (!engine.loadSceneNow(index, &errors)) {
    if (errors.empty()) {
      std::fprintf(stderr, "scene_fuzz: a load failed without saying why\n");
      std::abort();
    }
    return 0;
  }
  ++tally.loaded;
  // A scene that passed every check must run whatever it holds.
  app::Autoplay bot(engine, kFps);
  // A shell scene leads the bot on through the real recipes: a minute of that is plenty.
  const double seconds = isRecipe(index) ? kPlaySeconds : kShellSeconds;
  for (long k = 0; k < static_cast<long>(seconds * kFps); ++k) {
    rt::InputFrame in;
    bot.step(in);
    if (bot.done() || bot.failed()) break;
    engine.setRenderEnabled(k % kFps == 0);
    engine.frame(1.0 / kFps, in);
    if (engine.quitRequested()) break;
  }
  tally.played += gestured;
  tally.chains += chain;
  tally.stagesDone += stageDone;
  tally.unlocks += unlock;
  return 0;
}

namespace {

// The values of the tree by kind, for picking one to change; strings also by the key they
// stand under, so a name is mostly swapped for another of its kind (a sprite for a sprite).
struct Values {
  std::vector<json*> all, numbers, flags, strings, lists, objects;
  std::map<std::string, std::vector<json*>> stringsByKey;
  explicit Values(json& root) {
    std::vector<std::pair<json*, std::string>> todo{{&root, ""}};
    while (!todo.empty()) {
      auto [v, key] = todo.back();
      todo.pop_back();
      all.push_back(v);
      if (v->is_number()) numbers.push_back(v);
      else if (v->is_boolean()) flags.push_back(v);
      else if (v->is_string()) {
        strings.push_back(v);
        stringsByKey[key].push_back(v);
      } else if (v->is_array() && !v->empty()) lists.push_back(v);
      else if (v->is_object() && !v->empty()) objects.push_back(v);
      if (v->is_object())
        for (auto& [k, e] : v->items()) todo.push_back({&e, k});
      else if (v->is_array())
        for (json& e : *v) todo.push_back({&e, key});
    }
  }
  std::vector<json*>& kin(json* s) {
    for (auto& [key, list] : stringsByKey)
      if (std::find(list.begin(), list.end(), s) != list.end()) return list;
    return strings;
  }
};

// One edit, most often one a scene could well hold (a nudged number, a flipped flag, an entry
// dropped, doubled or moved), sometimes a wilder one (a name of another place, a value of
// another type, a key gone).
void mutateOnce(json& doc, std::mt19937& rng) {
  Values vals(doc);
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  const size_t roll = pick(100);
  if (roll < 45 && !vals.numbers.empty()) {
    json& v = *vals.numbers[pick(vals.numbers.size())];
    const double d = v.get<double>();
    const double choices[] = {0, -d, d * 2, d / 2, d * 1.1, d + 1, d - 1, 1e-3, 100};
    const double n = choices[pick(std::size(choices))];
    if (v.is_number_integer()) v = static_cast<long long>(n);
    else v = n;
  } else if (roll < 55 && !vals.flags.empty()) {
    json& v = *vals.flags[pick(vals.flags.size())];
    v = !v.get<bool>();
  } else if (roll < 75 && !vals.lists.empty()) {
    json& v = *vals.lists[pick(vals.lists.size())];
    const size_t i = pick(v.size());
    switch (pick(3)) {
      case 0: v.erase(i); break;
      case 1: v.insert(v.begin() + static_cast<std::ptrdiff_t>(i), json(v[i])); break;
      default: std::swap(v[i], v[pick(v.size())]); break;
    }
  } else if (roll < 87 && vals.strings.size() > 1) {
    json* target = vals.strings[pick(vals.strings.size())];
    std::vector<json*>& kin = pick(4) == 0 ? vals.strings : vals.kin(target);
    *target = json(*kin[pick(kin.size())]);
  } else if (roll < 94 && !vals.objects.empty()) {
    json& v = *vals.objects[pick(vals.objects.size())];
    auto it = v.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(pick(v.size())));
    v.erase(it);
  } else {
    *vals.all[pick(vals.all.size())] = json(*vals.all[pick(vals.all.size())]);
  }
}

}  // namespace

// Edits the parsed scene; bytes that are not a scene get libFuzzer's own mutations.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  std::mt19937 rng(seed);
  json doc;
  std::string why;
  if (rng() % 16 == 0 || !rt::parseSceneText(std::string(reinterpret_cast<const char*>(data), size), doc, why))
    return LLVMFuzzerMutate(data, size, maxSize);
  const int edits = 1 + static_cast<int>(rng() % 3);
  for (int e = 0; e < edits; ++e) mutateOnce(doc, rng);
  const std::string out = doc.dump();
  if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, out.data(), out.size());
  return out.size();
}
