// What the empanadas look like as they are made: pours that land where they fill, a bare disc
// until the filling goes on, as many empanadas on the dish as were fried, and a bite that
// shows the inside of the pastry. Checked on the particles, the art and the drawn pixels.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "platform/sdl/offscreen.h"
#include "recipes/empanadas/kitchen_fixture.h"

using empanadastest::Kitchen;

// A drop below the rim must be over the inside of the pan or bowl, and none falls through it.
TEST(EmpanadasLooks, EveryPourLandsInThePanOrBowlItFills) {
  Kitchen k;
  std::set<std::string> faults;
  k.onWait = [&] {
    if (k.obj("col1").activeSelf()) k.collectPourFaults("col1", "stove/pan", faults);
    if (k.obj("col2").activeSelf()) k.collectPourFaults("col2", "bowl", faults);
  };
  k.playFilling();
  k.playDough();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(faults, std::set<std::string>{});
}

namespace {

// The frame as the player sees it, and what is drawn around a world point in it.
struct Frame {
  explicit Frame(Kitchen& k) : k(k), target(k.engine.assets(), 960, 540) { target.draw(k.engine.renderList()); }
  // Pixels within `radius` world units of the point, by kind: the cooked filling's reds and
  // browns, and the near-white of a plate.
  struct Count { int filling = 0, white = 0, all = 0; };
  Count around(rt::Vec2 world, float radius) {
    Count c;
    const rt::Vec2 centre = k.engine.worldToScreen(world) * 0.5f;  // design pixels to 960x540
    const float r = radius * 80.0f;                                 // 160 px per unit, halved
    for (int y = int(centre.y - r); y <= int(centre.y + r); ++y)
      for (int x = int(centre.x - r); x <= int(centre.x + r); ++x) {
        if ((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y) > r * r) continue;
        const auto p = target.pixel(x, y);
        ++c.all;
        if (p.r > 80 && p.r < 215 && p.g < 115 && p.b < 75 && p.r > 1.6f * p.g) ++c.filling;
        if (p.r > 225 && p.g > 220 && p.b > 205) ++c.white;
      }
    return c;
  }
  Kitchen& k;
  rt::OffscreenTarget target;
};

int empanadasIn(const std::string& art) {
  std::ifstream in(std::string(COOKGAME_TEST_DIR) + "/../assets/art/empanadas/" + art + ".svg");
  const std::string svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  int n = 0;
  for (size_t at = svg.find("class=\"empanada\""); at != std::string::npos;
       at = svg.find("class=\"empanada\"", at + 1))
    ++n;
  return n;
}

}  // namespace

// The disc laid out for filling is bare dough until the filling is spooned onto it.
TEST(EmpanadasLooks, TheDiscShowsFillingOnlyOnceItIsAdded) {
  Kitchen k;
  k.reach(3);
  k.cutDisc();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const rt::Vec3 disc = k.obj("seq3/empshape").position();
  ASSERT_TRUE(k.obj("seq3/empshape").activeInHierarchy());
  EXPECT_EQ(Frame(k).around({disc.x, disc.y}, 0.5f).filling, 0);
  k.drag("col3/masala1", "seq3/board");
  ASSERT_TRUE(k.waitFor([&] { return k.armed("seq3/empshape/pressrig/pressemp"); }));
  EXPECT_GT(Frame(k).around({disc.x, disc.y}, 0.5f).filling, 300);
}

// As many empanadas as went on the plate, into the pan and were fried come to the table.
TEST(EmpanadasLooks, TheDishShowsTheEmpanadasThatWereFried) {
  for (const char* art : {"plate_empanadas", "emp_slide", "emps_raw", "emps_golden"})
    EXPECT_EQ(empanadasIn(art), 3) << art;
  EXPECT_EQ(empanadasIn("dish_empanadas"), 3);
}

// A bite shows the inside of the pastry where the finger bit, not the plate.
TEST(EmpanadasLooks, ABiteShowsTheFillingInside) {
  Kitchen k;
  k.serveDish();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const rt::Vec2 spot{-0.6f, -1.45f};
  const Frame::Count before = Frame(k).around(spot, 0.2f);
  k.tap(k.at(spot.x, spot.y));
  k.step(2);
  const Frame::Count bitten = Frame(k).around(spot, 0.2f);
  EXPECT_GT(bitten.filling, bitten.all / 3);
  EXPECT_LT(bitten.white, bitten.all / 10);
  EXPECT_GT(bitten.filling, before.filling + bitten.all / 4);
}

// The brushed butter stays in the pan while the empanadas fry and when the flame goes out.
TEST(EmpanadasLooks, TheEmpanadasFryInTheBrushedButter) {
  Kitchen k;
  k.reach(4);
  k.brushPan();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const rt::Obj butter = k.obj("seq4/panfill/oil_layer");
  EXPECT_GT(butter.sprite()->color.a, 0.99f);
  k.tapOn("seq4/knobtap");
  ASSERT_TRUE(k.waitFor([&] { return k.armed("stove/btnon2"); }));
  EXPECT_GT(butter.sprite()->color.a, 0.99f) << "while frying";
  k.tapOn("stove/btnon2");
  k.step(30);
  EXPECT_GT(butter.sprite()->color.a, 0.99f) << "with the flame out";
}

// The oil beside the frying pan is scenery: it stands back, dimmed, with nothing to take hold
// of, so it does not look like the next thing to drag.
TEST(EmpanadasLooks, TheOilBesideTheFryingIsScenery) {
  Kitchen k;
  k.reach(4);
  ASSERT_TRUE(k.waitFor([&] { return k.armed("seq4/emp1") && k.lockFree(); }));
  const rt::Obj oil = k.obj("seq4/oil");
  ASSERT_TRUE(oil.activeInHierarchy());
  EXPECT_EQ(oil.shape(), nullptr);
  EXPECT_LT(oil.sprite()->color.r, 0.9f);
  EXPECT_LT(oil.localScale().x, 0.9f);
  const rt::Vec3 at = oil.position();
  k.dragPoints(k.at(at.x, at.y), k.point(k.obj("stove/pan")));
  k.step(5);
  EXPECT_NEAR(oil.position().x, at.x, 1e-4);
  EXPECT_NEAR(oil.position().y, at.y, 1e-4);
}
