/*
 * Checks how a 16:9 picture is fitted into a window of another shape, and how points travel
 * between the window and the 1920x1080 design space. One table of window shapes drives both the
 * viewport test and the mapping test, so a new row is checked for both. The last two tests cover
 * points outside the picture and a target of zero size.
 */
#include "platform/base/letterbox.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

// The draw size and the viewport are in drawable pixels, the win size in window points; the two
// differ on high-DPI screens.
struct Shape {
  const char* name;
  int drawW, drawH, winW, winH;
  ViewportRect viewport;
};

// Window shapes a phone or desktop can have; the viewport is the centred 16:9 part.
const Shape kShapes[] = {
    {"design size", 1920, 1080, 1920, 1080, {0, 0, 1920, 1080}},
    {"smaller 16:9", 1280, 720, 1280, 720, {0, 0, 1280, 720}},
    {"4:3 bars above and below", 800, 600, 800, 600, {0, 75, 800, 450}},
    {"21:9 bars left and right", 2560, 1080, 2560, 1080, {320, 0, 1920, 1080}},
    {"portrait", 1080, 1920, 1080, 1920, {0, 656, 1080, 608}},
    {"high-DPI 16:9", 2560, 1440, 1280, 720, {0, 0, 2560, 1440}},
    {"high-DPI 4:3", 1600, 1200, 800, 600, {0, 150, 1600, 900}},
    {"tall phone", 2400, 1080, 1200, 540, {240, 0, 1920, 1080}},
};

// Compared exactly, so rounding counts: in portrait, 1080 * 9 / 16 = 607.5 is expected as 608,
// leaving (1920 - 608) / 2 = 656 above.
TEST(Letterbox, ViewportIsTheCentredSixteenByNinePart) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    const Letterbox box(s.drawW, s.drawH, s.winW, s.winH);
    EXPECT_EQ(box.viewport().x, s.viewport.x);
    EXPECT_EQ(box.viewport().y, s.viewport.y);
    EXPECT_EQ(box.viewport().w, s.viewport.w);
    EXPECT_EQ(box.viewport().h, s.viewport.h);
  }
}

TEST(Letterbox, WindowPointsMapToDesignThroughTheBarsAndBack) {
  const Vec2 designPoints[] = {{0, 0}, {1920, 1080}, {960, 540}, {100, 1000}, {1919, 1}};
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    const Letterbox box(s.drawW, s.drawH, s.winW, s.winH);
    // The viewport's corners in window points are the design space's corners.
    const float px = static_cast<float>(s.drawW) / s.winW, py = static_cast<float>(s.drawH) / s.winH;
    // Dividing by pixels per point turns viewport pixels into window points: for the tall phone px
    // is 2, so x = 240 becomes 120.
    const Vec2 topLeft = box.windowToDesign({s.viewport.x / px, s.viewport.y / py});
    EXPECT_NEAR(topLeft.x, 0, 0.01);
    EXPECT_NEAR(topLeft.y, 0, 0.01);
    // The tight tolerance ties the mapping to the rounded viewport; scaling portrait by 607.5
    // instead of 608 would miss 1080 by more than 0.01.
    const Vec2 bottomRight = box.windowToDesign(
        {(s.viewport.x + s.viewport.w) / px, (s.viewport.y + s.viewport.h) / py});
    EXPECT_NEAR(bottomRight.x, 1920, 0.01);
    EXPECT_NEAR(bottomRight.y, 1080, 0.01);
    // The window's centre is the design centre; normalised (0.5, 0.5) too.
    const Vec2 c = box.windowToDesign({s.winW / 2.0f, s.winH / 2.0f});
    EXPECT_NEAR(c.x, 960, 1.5);
    EXPECT_NEAR(c.y, 540, 1.5);
    const Vec2 n = box.normalizedToDesign({0.5f, 0.5f});
    EXPECT_NEAR(n.x, c.x, 0.01);
    EXPECT_NEAR(n.y, c.y, 0.01);
    for (Vec2 d : designPoints) {
      const Vec2 back = box.windowToDesign(box.designToWindow(d));
      EXPECT_NEAR(back.x, d.x, 0.01);
      EXPECT_NEAR(back.y, d.y, 0.01);
    }
  }
}

TEST(Letterbox, PointsInTheBarsFallOutsideTheDesignSpace) {
  const Letterbox tall(800, 600, 800, 600);  // bars of 75 pixels above and below
  // Results aren't clamped: (10 - 75) * 1080 / 450 = -156, so callers can tell a bar from the
  // picture's edge.
  EXPECT_LT(tall.windowToDesign({400, 10}).y, 0);
  EXPECT_GT(tall.windowToDesign({400, 590}).y, 1080);
  const Letterbox wide(2560, 1080, 2560, 1080);  // bars of 320 pixels left and right
  EXPECT_LT(wide.windowToDesign({100, 540}).x, 0);
  EXPECT_GT(wide.windowToDesign({2500, 540}).x, 1920);
}

TEST(Letterbox, EmptyTargetHasNoViewportAndStillMaps) {
  const Letterbox box(0, 0, 0, 0);  // a minimised window can report this
  EXPECT_EQ(box.viewport().w, 0);
  EXPECT_EQ(box.viewport().h, 0);
  const Vec2 p = box.windowToDesign({10, 10});
  // Only finiteness is required, as a zero size must not leak a division by zero into coordinates.
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace
}  // namespace rt
