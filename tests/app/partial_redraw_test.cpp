// Redrawing only the damaged rectangles must leave the very pixels a whole redraw makes. The
// frames are the game's own: the bot cooking the empanadas, drawn as a 1280x720 window would.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/autoplay.h"
#include "app/session.h"
#include "platform/render/damage.h"
#include "platform/render/raster/draw_list.h"
#include "platform/render/raster/framebuffer.h"
#include "platform/render/raster/image_cache.h"
#include "platform/render/raster/row_workers.h"

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(PartialRedraw, GivesTheWholeRedrawsPixelsOnRecordedEmpanadasFrames) {
  const fs::path data = fs::temp_directory_path() / ("partial-redraw-" + std::to_string(::getpid()));
  fs::remove_all(data);
  Options options;
  options.headless = true;
  options.scene = 2;
  options.autoplay = true;
  options.dataDir = data.string();
  Session session;
  std::string error;
  ASSERT_TRUE(session.start(options, false, error)) << error;
  rt::Engine& engine = session.engine();
  Autoplay bot(engine, 60);

  constexpr int kW = 1280, kH = 720;
  const rt::Letterbox box(kW, kH, kW, kH);
  rt::raster::Framebuffer partial, whole;
  partial.resize(kW, kH);
  whole.resize(kW, kH);
  // The whole redraw keeps no samples from one drawing to the next.
  rt::raster::ImageCache images(engine.assets()), wholeImages(engine.assets());
  rt::raster::RowWorkers workers(rt::raster::RowWorkers::defaultThreads());
  rt::DamageTracker tracker;
  rt::raster::Backdrop backdrop;

  // Spells of frames in a row (what a window sees, long enough for the first items that hold
  // still to go into the backdrop), every few seconds of the whole recipe.
  constexpr int kEvery = 240, kRun = 40;
  int compared = 0, partials = 0, backdropUsed = 0;
  for (int k = 0; !bot.done() && k < 60 * 600; ++k) {
    rt::InputFrame in;
    bot.step(in);
    ASSERT_FALSE(bot.failed()) << bot.failure();
    engine.frame(1.0 / 60, in);
    if (k % kEvery >= kRun) continue;

    const rt::RenderList& list = engine.renderList();
    const rt::Damage& d = tracker.update(list, box, kW, kH);
    if (d.full) rt::raster::drawRenderList(partial, list, images, box, {{0, 0, kW, kH}}, &workers, &backdrop);
    else rt::raster::drawRenderList(partial, list, images, box, d.rects, &workers, &backdrop);
    backdropUsed += backdrop.items() > 0 ? 1 : 0;
    wholeImages.samples().clear();
    rt::raster::drawRenderList(whole, list, wholeImages, box, &workers);
    ++compared;
    partials += d.full ? 0 : 1;
    if (std::memcmp(partial.pixels.data(), whole.pixels.data(), whole.pixels.size() * 4) != 0) {
      size_t i = 0;
      while (partial.pixels[i] == whole.pixels[i]) ++i;
      FAIL() << "frame " << k << ": pixel " << i % kW << "," << i / kW << " is " << std::hex
             << partial.pixels[i] << " after a redraw of " << std::dec << d.rects.size()
             << " rectangles, " << std::hex << whole.pixels[i] << " drawn whole";
    }
  }
  EXPECT_TRUE(bot.done());
  // Most frames changed a little, not everything: otherwise this compared whole with whole.
  EXPECT_GT(compared, 150);
  EXPECT_GT(partials, compared / 2);
  // And most of them drew over the backdrop.
  EXPECT_GT(backdropUsed, compared / 3);
  fs::remove_all(data);
}

}  // namespace
}  // namespace app
