// What a window without a GPU spends per frame while the bot cooks the empanadas: finding the
// damage against the last frame, and redrawing only it, beside redrawing every frame whole.
// The frames are recorded once (the first 20 s of the recipe) and replayed in order.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/autoplay.h"
#include "app/options.h"
#include "app/session.h"
#include "platform/render/damage.h"
#include "platform/render/raster/draw_list.h"
#include "platform/render/raster/framebuffer.h"
#include "platform/render/raster/image_cache.h"
#include "platform/render/raster/row_workers.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFps = 60, kFrames = 20 * kFps;
constexpr int kW = 1280, kH = 720;

struct Recording {
  std::unique_ptr<app::Session> session;
  std::vector<rt::RenderList> frames;
};

const Recording& recording() {
  static Recording rec;
  if (rec.session) return rec;
  const fs::path data = fs::temp_directory_path() / "cookgame_damage_bench_data";
  fs::remove_all(data);
  rec.session = std::make_unique<app::Session>();
  app::Options opt;
  opt.scene = 2;
  opt.offline = true;
  opt.dataDir = data.string();
  std::string error;
  if (!rec.session->start(opt, false, error)) {
    std::fprintf(stderr, "damage bench: %s\n", error.c_str());
    return rec;
  }
  app::Autoplay bot(rec.session->engine(), kFps);
  for (int k = 0; k < kFrames && !bot.done() && !bot.failed(); ++k) {
    rt::InputFrame in;
    bot.step(in);
    rec.session->engine().frame(1.0 / kFps, in);
    rec.frames.push_back(rec.session->engine().renderList());
  }
  return rec;
}

const rt::Letterbox kBox(kW, kH, kW, kH);

void BM_DamageUpdate(benchmark::State& state) {
  const Recording& rec = recording();
  rt::DamageTracker tracker;
  size_t i = 0;
  double damaged = 0, none = 0, full = 0;
  for (auto _ : state) {
    const rt::Damage& d = tracker.update(rec.frames[i], kBox, kW, kH);
    damaged += static_cast<double>(d.area(kW, kH));
    none += d.none() ? 1 : 0;
    full += d.full ? 1 : 0;
    i = (i + 1) % rec.frames.size();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["damaged_share"] = damaged / (n * kW * kH);
  state.counters["frames_unchanged"] = none / n;
  state.counters["frames_whole"] = full / n;
  state.counters["items"] = static_cast<double>(rec.frames.back().world.size() + rec.frames.back().ui.size());
}

// Arguments: 1 redraws the damage only (the window's way), 0 redraws every frame whole.
void BM_RedrawFrame(benchmark::State& state) {
  const Recording& rec = recording();
  const bool partial = state.range(0) != 0;
  rt::raster::Framebuffer fb;
  fb.resize(kW, kH);
  rt::raster::ImageCache images(rec.session->engine().assets());
  rt::raster::RowWorkers workers(rt::raster::RowWorkers::defaultThreads());
  for (const rt::RenderList& l : rec.frames) images.prepare(l);  // art decodes outside the timing
  rt::DamageTracker tracker;
  size_t i = 0;
  for (auto _ : state) {
    const rt::RenderList& list = rec.frames[i];
    const rt::Damage& d = tracker.update(list, kBox, kW, kH);
    if (!partial || d.full) rt::raster::drawRenderList(fb, list, images, kBox, &workers);
    else if (!d.none()) rt::raster::drawRenderList(fb, list, images, kBox, d.rects, &workers);
    i = (i + 1) % rec.frames.size();
  }
  state.SetLabel(partial ? "damage only" : "whole");
}

}  // namespace

BENCHMARK(BM_DamageUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
