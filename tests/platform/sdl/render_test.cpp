// Drawing a render list offscreen: the pixels must show what the list (and the world it was
// built from) holds, in the right place, order and colour, with letterbox bars around it.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/load/assets.h"
#include "platform/engine.h"
#include "platform/base/letterbox.h"
#include "platform/render/render_list.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/offscreen.h"
#include "platform/scene/world.h"
#include "support/temp_dir.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// COOKGAME_TEST_DIR is a string macro supplied by the build, so this file does not compile without
// that definition.
const std::string kFixtures = std::string(COOKGAME_TEST_DIR) + "/fixtures/backend/assets";

struct Rgb { int r, g, b; };
// Green is 200 rather than 255 so that it equals the 200 / 255.0f tint used below; cream likewise
// matches kCreamColor channel by channel.
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 200, 0}, kCream{240, 230, 200};
const Color kCreamColor{240 / 255.0f, 230 / 255.0f, 200 / 255.0f, 1};

// Adding 0.5 before the cut to int rounds to the nearest byte; plain truncation could come out one
// too low.
Rgb barRgb() {
  return {int(kLetterboxBarColor.r * 255 + 0.5f), int(kLetterboxBarColor.g * 255 + 0.5f),
          int(kLetterboxBarColor.b * 255 + 0.5f)};
}

::testing::AssertionResult near(Rgb want, OffscreenTarget::Rgba got, int tolerance = 4) {
  // Alpha has no tolerance: a pixel of the right colour that is not fully opaque still fails. The
  // colour slack absorbs rounding in blending and filtering.
  if (std::abs(want.r - got.r) <= tolerance && std::abs(want.g - got.g) <= tolerance &&
      std::abs(want.b - got.b) <= tolerance && got.a == 255)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "want " << want.r << "," << want.g << "," << want.b
                                       << " got " << int(got.r) << "," << int(got.g) << ","
                                       << int(got.b) << "," << int(got.a);
}

class Draw : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(assets.scan(kFixtures, error)) << error;
  }
  // The lookup is dereferenced unchecked, so the name must be one that the scanned fixtures
  // contain.
  int image(const char* name) const { return assets.image(name)->index; }

  // The pixel of the target at a world point, through the list's camera and the letterbox.
  OffscreenTarget::Rgba atWorld(const OffscreenTarget& t, const RenderList& list, Vec2 w) const {
    // Design pixels per world unit: cameraSize is half the view's height and 540 is half the
    // 1080-pixel design height. A cameraSize of 3.375 gives 160.
    const float k = 540.0f / list.cameraSize;
    // World y points up and design y down, hence the minus. At k = 160 with the camera at {1,
    // 0.5}, world {2, 1} becomes design {1120, 460}.
    return atDesign(t, {960 + (w.x - list.cameraPos.x) * k, 540 - (w.y - list.cameraPos.y) * k});
  }
  OffscreenTarget::Rgba atDesign(const OffscreenTarget& t, Vec2 d) const {
    const Vec2 p = Letterbox(t.width(), t.height(), t.width(), t.height()).designToDrawable(d);
    // Truncation picks the pixel that contains the point. Points must lie inside the target, as
    // nothing here clamps them.
    return t.pixel(int(p.x), int(p.y));
  }
  // Positions are centres, the rotation is in degrees, and image -1 stands for a plain quad filled
  // with the colour.
  static DrawItem item(int image, Vec2 pos, Vec2 size, Color c = {}, float rot = 0) {
    return {image, Affine::trs(pos, rot, size), c};
  }

  AssetCatalog assets;
};

TEST_F(Draw, WorldItemsLandAtTheirWorldPointsInTheirColours) {
  RenderList list;
  list.clear = kCreamColor;
  // With the camera off the origin, a drawing that ignored its position would put the items in the
  // wrong place and miss the samples below.
  list.cameraPos = {1, 0.5f};
  list.world = {
      item(-1, {2, 1}, {1, 1}, {1, 0, 0, 1}),                             // solid quad
      item(image("white"), {-2, -1}, {1, 1}, {0, 200 / 255.0f, 0, 1}),   // tinted image
      item(image("updown"), {4, -1}, {1, 1}),                             // image, top row red
      item(-1, {-3, 2}, {2, 0.2f}, {0, 0, 1, 1}, 90),                     // rotated bar
  };
  OffscreenTarget t(assets, 960, 540);
  ASSERT_TRUE(t.ok()) << t.error();
  t.draw(list);
  EXPECT_TRUE(near(kRed, atWorld(t, list, {2, 1})));
  // The quad covers x 1.5 to 2.5 and y 0.5 to 1.5, so this point is just inside its corner and the
  // next, at x 2.6, just outside its edge.
  EXPECT_TRUE(near(kRed, atWorld(t, list, {2.4f, 0.6f})));
  EXPECT_TRUE(near(kCream, atWorld(t, list, {2.6f, 1})));
  EXPECT_TRUE(near(kGreen, atWorld(t, list, {-2, -1})));
  EXPECT_TRUE(near(kRed, atWorld(t, list, {4, -0.7f})));    // upright: red above
  EXPECT_TRUE(near(kBlue, atWorld(t, list, {4, -1.3f})));   // blue below
  // Turned by 90 degrees, the 2 by 0.2 bar covers y 1 to 3 but x only -3.1 to -2.9. Unturned it
  // would miss this point and cover {-2.2, 2}, which must be cream.
  EXPECT_TRUE(near(kBlue, atWorld(t, list, {-3, 2.8f})));   // the bar stands upright
  EXPECT_TRUE(near(kCream, atWorld(t, list, {-2.2f, 2})));
  EXPECT_TRUE(near(kCream, atWorld(t, list, {0, 0})));
}

TEST_F(Draw, LaterItemsCoverEarlierOnesAndAlphaBlends) {
  RenderList list;
  list.clear = {0, 0, 0, 1};
  list.world = {
      item(-1, {0, 0}, {2, 2}, {1, 0, 0, 1}),
      item(-1, {0.5f, 0}, {1, 1}, {0, 0, 1, 1}),
      item(-1, {-3, 0}, {1, 1}, {1, 1, 1, 0.5f}),
      item(image("disc"), {3, 0}, {1, 1}),         // transparent corners show the clear colour
      item(-1, {-5, 0}, {1, 1}, {1, 1, 1, 0}),     // invisible
  };
  OffscreenTarget t(assets, 960, 540);
  t.draw(list);
  EXPECT_TRUE(near(kBlue, atWorld(t, list, {0.5f, 0})));
  EXPECT_TRUE(near(kRed, atWorld(t, list, {-0.5f, 0})));
  // White at half alpha over black gives 0.5 * 255 = 127.5, so either neighbouring byte is right;
  // the tolerance is a little wider here.
  EXPECT_TRUE(near({128, 128, 128}, atWorld(t, list, {-3, 0}), 6));
  EXPECT_TRUE(near(kGreen, atWorld(t, list, {3, 0})));
  // This corner point is about 0.64 from the disc's centre, outside its radius of 0.5, yet still
  // inside the image's square.
  EXPECT_TRUE(near({0, 0, 0}, atWorld(t, list, {3.45f, 0.45f})));
  EXPECT_TRUE(near({0, 0, 0}, atWorld(t, list, {-5, 0})));
}

TEST_F(Draw, UiIsDrawnAboveTheWorldInDesignPixels) {
  RenderList list;
  list.world = {item(-1, {0, 0}, {100, 100}, {1, 0, 0, 1})};   // covers the screen
  list.ui = {item(image("white"), {400, 200}, {100, 60}, {0, 0, 1, 1})};
  OffscreenTarget t(assets, 960, 540);
  t.draw(list);
  // UI positions count from the screen's centre with y up, so {400, 200} is design {1360, 340}.
  // The half size is 50 by 30: 40 right and 20 up is still inside, 40 up is not.
  EXPECT_TRUE(near(kBlue, atDesign(t, {960 + 400, 540 - 200})));
  EXPECT_TRUE(near(kBlue, atDesign(t, {960 + 440, 540 - 220})));
  EXPECT_TRUE(near(kRed, atDesign(t, {960 + 400, 540 - 240})));
  // The mirrored place must stay red, which catches a panel drawn on the wrong side.
  EXPECT_TRUE(near(kRed, atDesign(t, {960 - 400, 540 - 200})));
}

TEST_F(Draw, OtherShapesGetBarsAndNothingSpillsIntoThem) {
  struct Case { const char* name; int w, h; };
  // The view keeps 16:9. At 400x300 it is 225 high with bars above and below; at 840x360 it is 640
  // wide with 100-pixel bars at the sides.
  const Case cases[] = {{"4:3", 400, 300}, {"portrait", 270, 480}, {"21:9", 840, 360}};
  RenderList list;
  list.clear = kCreamColor;
  // Strips that reach from inside the view past its top and right edges.
  list.world = {item(-1, {0, 0}, {1, 1}, {1, 0, 0, 1}),
                item(-1, {0, 3.6f}, {100, 1.2f}, {0, 0, 1, 1}),
                item(-1, {6.2f, 0}, {1.2f, 100}, {0, 0, 1, 1})};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OffscreenTarget t(assets, c.w, c.h);
    t.draw(list);
    const ViewportRect vp = Letterbox(c.w, c.h, c.w, c.h).viewport();
    EXPECT_TRUE(near(barRgb(), t.pixel(0, 0)));
    EXPECT_TRUE(near(barRgb(), t.pixel(c.w - 1, c.h - 1)));
    // Without a bar on this side there is nothing to sample, and vp.y - 2 would be negative.
    if (vp.y >= 2) {
      EXPECT_TRUE(near(barRgb(), t.pixel(c.w / 2, vp.y - 2)));
    }
    if (vp.x >= 2) {
      EXPECT_TRUE(near(barRgb(), t.pixel(vp.x + vp.w + 1, c.h / 2)));
    }
    // The blue strips run on past the view, so blue must reach almost to its edge while the bar
    // samples just beyond stay clean. Together they pin the clipping from both sides.
    EXPECT_TRUE(near(kBlue, t.pixel(c.w / 2, vp.y + 1)));
    EXPECT_TRUE(near(kBlue, t.pixel(vp.x + vp.w - 2, c.h / 2)));
    EXPECT_TRUE(near(kRed, t.pixel(c.w / 2, c.h / 2)));
    EXPECT_TRUE(near(kCream, atDesign(t, {200, 540})));
    EXPECT_TRUE(near(kCream, atDesign(t, {1600, 900})));
  }
}

TEST_F(Draw, AnImageThatFailsToLoadIsReportedOnceAndDrawsNothing) {
  const testsupport::TempDir tmp("backend_draw");
  const fs::path dir = tmp / "assets";
  // The test damages a file, so it works on its own copy and leaves the shared fixtures whole.
  fs::copy(kFixtures, dir, fs::copy_options::recursive);
  AssetCatalog local;
  std::string error;
  ASSERT_TRUE(local.scan(dir.string(), error)) << error;
  // A PNG's signature and IHDR chunk take 33 bytes, so 40 keeps the size readable but no image
  // data. The cut comes after the scan, so the catalogue already lists the image and the failure
  // shows up at drawing.
  fs::resize_file(dir / "art" / "white.png", 40);  // header intact, pixels gone

  RenderList list;
  list.clear = kCreamColor;
  list.world = {item(local.image("white")->index, {0, 0}, {1, 1}, {1, 0, 0, 1}),
                item(local.image("updown")->index, {2, 0}, {1, 1}),
                item(99, {-2, 0}, {1, 1})};  // not in the catalogue
  OffscreenTarget t(local, 480, 270);
  t.draw(list);
  // The second draw meets the same two bad items; the count of 2 below, not 4, shows that failures
  // are remembered.
  t.draw(list);
  // ASSERT rather than EXPECT, because the next lines index both entries. They stand in the order
  // in which the list met them.
  ASSERT_EQ(t.textures().errors().size(), 2u);
  EXPECT_NE(t.textures().errors()[0].find("white.png"), std::string::npos) << t.textures().errors()[0];
  EXPECT_NE(t.textures().errors()[1].find("99"), std::string::npos) << t.textures().errors()[1];
  // The red tint must not show either: a failed image does not fall back to a solid quad.
  EXPECT_TRUE(near(kCream, atWorld(t, list, {0, 0})));
  EXPECT_TRUE(near(kCream, atWorld(t, list, {-2, 0})));
  EXPECT_TRUE(near(kRed, atWorld(t, list, {2, 0.3f})));  // the rest still draws
}

TEST_F(Draw, RenderToPngWritesWhatWasDrawn) {
  const testsupport::TempDir tmp("backend_shot");
  const fs::path png = tmp / "shot.png";
  RenderList list;
  list.clear = kCreamColor;
  list.world = {item(-1, {0, 0}, {1, 1}, {1, 0, 0, 1})};
  std::string error;
  ASSERT_TRUE(renderToPng(list, assets, 400, 300, png.string(), error)) << error;
  int w = 0, h = 0, n = 0;
  // The final 4 makes stb return four bytes a pixel whatever the file holds; n receives the file's
  // own channel count and is not used.
  unsigned char* px = stbi_load(png.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 300);
  auto at = [&](int x, int y) {
    // Rows are packed without padding: (200, 150) in a 400-wide picture starts at byte (150 * 400
    // + 200) * 4 = 240800.
    const unsigned char* p = px + (y * w + x) * 4;
    return OffscreenTarget::Rgba{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(near(kRed, at(200, 150)));
  EXPECT_TRUE(near(kCream, at(20, 150)));
  EXPECT_TRUE(near(barRgb(), at(200, 5)));
  // The at() lambda reads px, so this must follow its last use.
  stbi_image_free(px);

  EXPECT_FALSE(renderToPng(list, assets, 400, 300, "/nonexistent-dir/x.png", error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
  EXPECT_FALSE(renderToPng(list, assets, 0, 300, png.string(), error));
}

// A tiny world, built into a render list by the runtime and drawn: the runtime's order and
// visibility must survive the drawing.
class DrawWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(engine.assets().scan(kFixtures, error)) << error;
    Obj cam = engine.world().create("Main Camera");
    GameObject* g = engine.world().get(cam.id());
    g->tag = "MainCamera";
    g->camera = Camera{};
    // The camera's background becomes the list's clear colour, which is why empty places are
    // expected to be cream.
    g->camera->background = kCreamColor;
  }
  Obj sprite(const char* name, const char* image, Vec2 pos, Vec2 size, Color c, const char* layer = "Default") {
    Obj o = engine.world().create(name);
    o.setPosition({pos.x, pos.y, 0});
    Sprite s;
    s.image = image;
    s.color = c;
    s.size = size;
    s.layer = layer;
    engine.world().get(o.id())->sprite = s;
    return o;
  }
  OffscreenTarget::Rgba at(const OffscreenTarget& t, Vec2 w) const {
    // 160 is 540 / 3.375, fixed here instead of read from a list: it holds for a camera at the
    // origin with that default size. Changing the camera in SetUp means changing this too.
    const Vec2 p = Letterbox(t.width(), t.height(), t.width(), t.height())
                       .designToDrawable({960 + w.x * 160, 540 - w.y * 160});
    return t.pixel(int(p.x), int(p.y));
  }

  Engine engine;
};

TEST_F(DrawWorld, DragLayerAboveDefaultHiddenNotDrawnUiOnTop) {
  // The held item comes first in the scene, yet its layer puts it on top.
  sprite("held", "white", {0, 0}, {1, 1}, {0, 0, 1, 1}, "drag");
  // It covers x -0.2 to 0.8 and the held item -0.5 to 0.5, so x 0.2 tests the overlap and 0.7
  // shows this one alone.
  sprite("pan", "white", {0.3f, 0}, {1, 1}, {1, 0, 0, 1});
  // Both hidden sprites are black, so drawing either by mistake would stand out against the cream
  // expected there.
  Obj hidden = sprite("hidden", "white", {-3, 0}, {1, 1}, {0, 0, 0, 1});
  hidden.setActive(false);
  Obj parent = engine.world().create("shelf");
  Obj child = sprite("jar", "white", {3, 0}, {1, 1}, {0, 0, 0, 1});
  engine.world().setParent(child, parent);
  parent.setActive(false);  // hidden through its parent
  Obj panel = engine.world().create("panel");
  UiElement ui;
  ui.image = "white";
  ui.size = {160, 160};
  ui.color = {0, 200 / 255.0f, 0, 1};
  engine.world().get(panel.id())->ui = ui;
  // Five units at 160 pixels each: the 160-pixel panel exactly covers the unit sprite at x -5,
  // although that sprite is created after it.
  panel.setLocalPosition({-160 * 5, 0, 0});  // over a world sprite
  sprite("left", "white", {-5, 0}, {1, 1}, {1, 0, 0, 1});

  RenderList list;
  // The list is built from the world as it stands now, so every object, parent and active flag has
  // to be set before this call.
  buildRenderList(engine.world(), engine.assets(), list);
  OffscreenTarget t(engine.assets(), 960, 540);
  t.draw(list);
  EXPECT_TRUE(near(kBlue, at(t, {0.2f, 0})));  // overlap: the drag layer wins
  EXPECT_TRUE(near(kRed, at(t, {0.7f, 0})));
  EXPECT_TRUE(near(kCream, at(t, {-3, 0})));
  EXPECT_TRUE(near(kCream, at(t, {3, 0})));
  EXPECT_TRUE(near(kGreen, at(t, {-5, 0})));   // the UI covers the world
  EXPECT_TRUE(near(kCream, at(t, {-4, 2})));
}

}  // namespace
}  // namespace rt
