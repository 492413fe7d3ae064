// Per-frame drawing time of the offscreen software path, which is also what a window without a
// GPU costs: a synthetic busy kitchen (a full-screen background, 200 blended 128-pixel sprites
// of which 50 rotated) and the busiest moment of the game's busiest scene. BM_BusiestOneCore
// draws each recipe's busiest frame on the calling thread alone at 1080p, 1440p and 2160p in
// the same run, and gives the 2160p/1080p ratio; and 2160p on the row workers beside it.
#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "app/autoplay.h"
#include "app/options.h"
#include "app/session.h"
#include "platform/load/assets.h"
#include "platform/base/letterbox.h"
#include "platform/render/raster/draw_list.h"
#include "platform/render/raster/image_cache.h"
#include "platform/render/raster/row_workers.h"
#include "platform/render/render_list.h"
#include "platform/sdl/offscreen.h"

namespace {

namespace fs = std::filesystem;

// Art for the synthetic scene: a soft-edged disc and an opaque background, written once.
const rt::AssetCatalog& syntheticAssets() {
  static rt::AssetCatalog assets;
  static bool made = false;
  if (made) return assets;
  made = true;
  const fs::path dir = fs::temp_directory_path() / "cookgame_draw_bench";
  fs::create_directories(dir / "art");
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "build.json") << "{}";
  std::vector<unsigned char> disc(128 * 128 * 4);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      unsigned char* p = &disc[(y * 128 + x) * 4];
      const float d = std::hypot(x - 63.5f, y - 63.5f);
      p[0] = 230, p[1] = static_cast<unsigned char>(120 + x / 2), p[2] = 40;
      p[3] = static_cast<unsigned char>(std::clamp((62 - d) * 32, 0.0f, 255.0f));
    }
  stbi_write_png((dir / "art" / "disc.png").c_str(), 128, 128, 4, disc.data(), 128 * 4);
  std::vector<unsigned char> bg(1920 * 1080 * 4);
  for (int y = 0; y < 1080; ++y)
    for (int x = 0; x < 1920; ++x) {
      unsigned char* p = &bg[(static_cast<size_t>(y) * 1920 + x) * 4];
      p[0] = static_cast<unsigned char>(200 + x % 40), p[1] = static_cast<unsigned char>(180 + y % 50), p[2] = 150, p[3] = 255;
    }
  stbi_write_png((dir / "art" / "bg.png").c_str(), 1920, 1080, 4, bg.data(), 1920 * 4);
  std::string error;
  if (!assets.scan(dir.string(), error)) std::fprintf(stderr, "bench assets: %s\n", error.c_str());
  return assets;
}

rt::RenderList syntheticList(const rt::AssetCatalog& assets) {
  rt::RenderList list;
  list.clear = {0.95f, 0.89f, 0.8f, 1};
  list.world.push_back({assets.image("bg")->index, rt::Affine::trs({0, 0}, 0, {12, 6.75f}), {}});
  const float size = 128 / rt::AssetCatalog::kPixelsPerUnit;
  for (int i = 0; i < 200; ++i) {
    const rt::Vec2 pos{(i % 20) * 0.6f - 5.7f, (i / 20) * 0.65f - 2.9f};
    const float rot = i % 4 == 0 ? 17.0f * i : 0;  // 50 rotated
    list.world.push_back({assets.image("disc")->index, rt::Affine::trs(pos, rot, {size, size}),
                          {1, 1, 1, i % 5 == 0 ? 0.6f : 1.0f}});
  }
  return list;
}

void drawList(benchmark::State& state, const rt::AssetCatalog& assets, const rt::RenderList& list) {
  rt::OffscreenTarget target(assets, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!target.ok()) {
    state.SkipWithError(target.error().c_str());
    return;
  }
  target.draw(list);  // textures load here, not in the timing
  for (auto _ : state) {
    target.textures().samples().clear();  // each frame drawn from nothing
    target.draw(list);
  }
  state.counters["items"] = static_cast<double>(list.world.size() + list.ui.size());
}

void BM_DrawSynthetic(benchmark::State& state) {
  const rt::AssetCatalog& assets = syntheticAssets();
  drawList(state, assets, syntheticList(assets));
}

// Design pixels an item covers (each at most the screen), the cost that drawing grows with.
double itemPixels(const rt::DrawItem& i, double k) {
  constexpr double kScreen = 1920.0 * 1080.0;
  return i.color.a > 0 ? std::min(kScreen, std::abs(i.xf.a * i.xf.d - i.xf.b * i.xf.c) * k * k) : 0;
}

double coverage(const rt::RenderList& l) {
  const double k = l.cameraSize > 0 ? 540.0 / l.cameraSize : 0;
  double sum = 0;
  for (const rt::DrawItem& i : l.world) sum += itemPixels(i, k);
  for (const rt::DrawItem& i : l.ui) sum += itemPixels(i, 1);
  return sum;
}

// Design pixels of what shows: the items from the last one that hides the whole screen (an
// opaque, unturned, full-screen item) on; the drawing skips what lies beneath it.
double visibleCoverage(const rt::RenderList& l, rt::raster::ImageCache& images) {
  const double k = l.cameraSize > 0 ? 540.0 / l.cameraSize : 0;
  auto hides = [&](const rt::DrawItem& i, double scale) {
    const rt::raster::Image* img = i.image >= 0 ? images.image(i.image) : nullptr;
    return i.color.a >= 1 && (i.image < 0 || (img && img->opaque)) && i.xf.b == 0 && i.xf.c == 0 &&
           std::abs(i.xf.a) * scale >= 1920 && std::abs(i.xf.d) * scale >= 1080;
  };
  double sum = 0;
  for (const rt::DrawItem& i : l.world) sum = (hides(i, k) ? 0 : sum) + itemPixels(i, k);
  for (const rt::DrawItem& i : l.ui) sum = (hides(i, 1) ? 0 : sum) + itemPixels(i, 1);
  return sum;
}

// The busiest moment of a recipe scene: the bot plays it through and the frame covering the
// most pixels (a transition overlay over a full counter) is kept, and beside it the frame
// showing the most (the busiest counter with no overlay over it).
constexpr int kFps = 60;
constexpr int kMaxFrames = kFps * 240;

struct Busiest {
  std::unique_ptr<app::Session> session;
  rt::RenderList list, open;
  double coverage = -1, shown = -1;
  long frame = -1, openFrame = -1;
};

Busiest& busiestScene(int scene) {
  static std::map<int, Busiest> cache;
  Busiest& best = cache[scene];
  if (best.session) return best;
  const fs::path data = fs::temp_directory_path() / "cookgame_draw_bench_data";
  fs::remove_all(data);  // a fresh player, so the scene starts as it does the first time
  auto s = std::make_unique<app::Session>();
  app::Options opt;
  opt.scene = scene;
  opt.offline = true;
  opt.dataDir = data.string();
  std::string error;
  if (!s->start(opt, false, error)) {
    std::fprintf(stderr, "busy scene: %s\n", error.c_str());
    return best;
  }
  app::Autoplay bot(s->engine(), kFps);
  rt::raster::ImageCache images(s->engine().assets());
  for (long k = 0; k < kMaxFrames && !bot.done() && !bot.failed(); ++k) {
    rt::InputFrame in;
    bot.step(in);
    s->engine().frame(1.0 / kFps, in);
    if (s->engine().quitRequested() || s->engine().activeScene() != scene) break;
    const double c = coverage(s->engine().renderList());
    if (c > best.coverage) {
      best.coverage = c;
      best.list = s->engine().renderList();
      best.frame = k;
    }
    const double v = visibleCoverage(s->engine().renderList(), images);
    if (v > best.shown) {
      best.shown = v;
      best.open = s->engine().renderList();
      best.openFrame = k;
    }
  }
  best.session = std::move(s);
  return best;
}

// Arguments: width, height, scene.
void BM_DrawBusiestScene(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(2));
  Busiest& b = busiestScene(scene);
  if (!b.session) {
    state.SkipWithError("the busy scene does not load");
    return;
  }
  state.SetLabel("scene " + std::to_string(scene) + " frame " + std::to_string(b.frame));
  state.counters["screens"] = b.coverage / (1920.0 * 1080.0);
  drawList(state, b.session->engine().assets(), b.list);
}

// One drawing target of the one-core comparison: its own framebuffer and image cache, so
// each size keeps art at its own scale.
struct OneCoreTarget {
  int width, height;
  rt::raster::Framebuffer frame;
  std::unique_ptr<rt::raster::ImageCache> images;
};

// Milliseconds of CPU this thread has used: on a shared machine, time spent waiting for a
// core is not drawing time.
double threadMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec * 1e-6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Arguments: scene, and 0 for the busiest frame or 1 for the one showing the most. Each
// iteration draws the frame once at every size; the counters are the median CPU milliseconds
// per size, so a neighbour's burst on a shared machine moves them little.
void BM_BusiestOneCore(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  Busiest& b = busiestScene(scene);
  if (!b.session) {
    state.SkipWithError("the busy scene does not load");
    return;
  }
  const bool open = state.range(1) == 1;
  const rt::RenderList& list = open ? b.open : b.list;
  const rt::AssetCatalog& assets = b.session->engine().assets();
  std::vector<OneCoreTarget> targets;
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{2560, 1440}, std::pair{3840, 2160}}) {
    OneCoreTarget& t = targets.emplace_back(OneCoreTarget{w, h, {}, std::make_unique<rt::raster::ImageCache>(assets)});
    t.frame.resize(w, h);
    // Art loads here, not in the timing.
    rt::raster::drawRenderList(t.frame, list, *t.images, rt::Letterbox(w, h, w, h));
  }
  std::vector<std::vector<double>> ms(targets.size());
  // Beside them, 2160p as a window draws it, on the row workers: wall-clock time, so on a
  // loaded machine it moves more than the others.
  rt::raster::RowWorkers workers(rt::raster::RowWorkers::defaultThreads());
  std::vector<double> rowsMs;
  for (auto _ : state) {
    for (size_t i = 0; i < targets.size(); ++i) {
      OneCoreTarget& t = targets[i];
      // A frame drawn from nothing: no samples kept from the drawing before.
      t.images->samples().clear();
      const double start = threadMs();
      rt::raster::drawRenderList(t.frame, list, *t.images, rt::Letterbox(t.width, t.height, t.width, t.height));
      benchmark::DoNotOptimize(t.frame.pixels.data());
      ms[i].push_back(threadMs() - start);
    }
    OneCoreTarget& big = targets.back();
    big.images->samples().clear();
    const auto start = std::chrono::steady_clock::now();
    rt::raster::drawRenderList(big.frame, list, *big.images, rt::Letterbox(big.width, big.height, big.width, big.height),
                               &workers);
    benchmark::DoNotOptimize(big.frame.pixels.data());
    rowsMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetLabel(std::string(open ? "shown " : "busiest ") + "scene " + std::to_string(scene) + " frame " +
                 std::to_string(open ? b.openFrame : b.frame));
  const double p1080 = median(ms[0]), p1440 = median(ms[1]), p2160 = median(ms[2]);
  state.counters["ms1080"] = p1080;
  state.counters["ms1440"] = p1440;
  state.counters["ms2160"] = p2160;
  state.counters["x2160"] = p1080 > 0 ? p2160 / p1080 : 0;
  const double rows = median(rowsMs);
  state.counters["ms2160rows"] = rows;
  state.counters["x2160rows"] = p1080 > 0 ? rows / p1080 : 0;
}

}  // namespace

BENCHMARK(BM_DrawSynthetic)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBusiestScene)
    ->ArgsProduct({{1280}, {720}, {2, 3, 4}})
    ->ArgsProduct({{1920}, {1080}, {2, 3, 4}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusiestOneCore)->ArgsProduct({{2, 3, 4, 5}, {0, 1}})->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
