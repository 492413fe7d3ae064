// Damage tracking: what a new render list changes against the last one, as rectangles of
// target pixels. Nothing changed must mean nothing to present; a change must damage exactly
// the bounds of what changed, old and new, and no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/damage.h"
#include "platform/engine.h"
#include "platform/scene/world.h"

namespace rt {
namespace {

using raster::PixelRect;

const std::string kFixtures = std::string(COOKGAME_TEST_DIR) + "/fixtures/backend/assets";
constexpr int kW = 960, kH = 540;  // 80 pixels a world unit

}  // namespace
}  // namespace rt

namespace rt::raster {
bool operator==(const PixelRect& a, const PixelRect& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}
std::ostream& operator<<(std::ostream& os, const PixelRect& r) {
  return os << "[" << r.x0 << "," << r.y0 << " - " << r.x1 << "," << r.y1 << ")";
}
}  // namespace rt::raster

namespace rt {
namespace {

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Every pixel of `r` lies in one of the (disjoint) rectangles.
bool covered(const PixelRect& r, const std::vector<PixelRect>& rects) {
  long long area = 0;
  for (const PixelRect& q : rects)
    area += static_cast<long long>(std::max(0, std::min(r.x1, q.x1) - std::max(r.x0, q.x0))) *
            std::max(0, std::min(r.y1, q.y1) - std::max(r.y0, q.y0));
  return area == static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0);
}

class Damaged : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(engine.assets().scan(kFixtures, error)) << error;
    Obj cam = engine.world().create("Main Camera");
    engine.world().get(cam.id())->tag = "MainCamera";
    engine.world().get(cam.id())->camera = Camera{};
  }
  Obj sprite(const char* name, Vec2 pos, Vec2 size, const char* layer = "Default") {
    Obj o = engine.world().create(name);
    o.setPosition({pos.x, pos.y, 0});
    Sprite s;
    s.image = "white";
    s.size = size;
    s.layer = layer;
    engine.world().get(o.id())->sprite = s;
    return o;
  }
  Sprite& spriteOf(Obj o) { return *engine.world().get(o.id())->sprite; }
  // The list of the world as it is now, and its damage against the last one.
  const Damage& update() {
    buildRenderList(engine.world(), engine.assets(), list);
    return tracker.update(list, box, kW, kH);
  }
  // Where a world sprite of the current list lands: its bounds as the tracker reckons them.
  PixelRect boundsOf(Obj o) {
    const Vec3 p = o.position();
    const Vec2 s = spriteOf(o).size;
    return pixelBounds(renderView(list, box).world * Affine::trs({p.x, p.y}, 0, s), renderView(list, box).clip);
  }
  static void expectDisjoint(const Damage& d) {
    for (size_t i = 0; i < d.rects.size(); ++i)
      for (size_t j = i + 1; j < d.rects.size(); ++j) {
        const PixelRect& a = d.rects[i];
        const PixelRect& b = d.rects[j];
        EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) << a << " and " << b;
      }
  }

  Engine engine;
  RenderList list;
  Letterbox box{kW, kH, kW, kH};
  DamageTracker tracker;
};

TEST_F(Damaged, TheFirstFrameIsWholeAndAFrameWithNoChangeIsNothing) {
  sprite("a", {-2, 0}, {1, 1});
  sprite("b", {2, 1}, {2, 1});
  EXPECT_TRUE(update().full);
  EXPECT_TRUE(update().none());
  EXPECT_TRUE(update().none());
  tracker.invalidate();  // exposed, say
  EXPECT_TRUE(update().full);
  EXPECT_TRUE(update().none());
  // A target of another size holds none of the old pixels.
  EXPECT_TRUE(tracker.update(list, box, kW + 2, kH).full);
}

TEST_F(Damaged, AMovingSpriteDamagesExactlyItsOldAndNewBounds) {
  Obj mover = sprite("mover", {-4, -2}, {1, 1.5f});
  sprite("still", {4, 2}, {1, 1});
  sprite("behind", {0, 0}, {0.5f, 0.5f});
  update();
  const PixelRect before = boundsOf(mover);
  mover.setPosition({-1, 1, 0});
  const Damage& far = update();
  const PixelRect after = boundsOf(mover);
  ASSERT_FALSE(far.full);
  ASSERT_EQ(far.rects.size(), 2u);
  EXPECT_TRUE((far.rects[0] == before && far.rects[1] == after) || (far.rects[0] == after && far.rects[1] == before))
      << far.rects[0] << " " << far.rects[1] << " want " << before << " and " << after;

  // A step of a few pixels: the old and new bounds overlap and are one rectangle.
  mover.setPosition({-0.95f, 1.02f, 0});
  const Damage& near = update();
  ASSERT_EQ(near.rects.size(), 1u);
  EXPECT_EQ(near.rects[0], unite(after, boundsOf(mover)));
  EXPECT_TRUE(update().none());
}

// Changes that partly overlap are not redrawn as the box round them all: the rectangles hold
// every changed pixel and no more than the changes' own bounds.
TEST_F(Damaged, OverlappingChangesDamageTheirBoundsNotTheBoxRoundThem) {
  Obj big = sprite("big", {0, 0}, {3, 2});
  Obj small = sprite("small", {1.6f, 1.1f}, {0.5f, 0.5f});
  Obj other = sprite("other", {-1.7f, -0.9f}, {0.6f, 0.4f});
  update();
  std::vector<PixelRect> changed{boundsOf(small), boundsOf(other)};
  spriteOf(big).color = {1, 0, 0, 1};
  small.setPosition({1.7f, -1.2f, 0});
  other.setPosition({-1.2f, -1.1f, 0});
  const Damage& d = update();
  for (Obj o : {big, small, other}) changed.push_back(boundsOf(o));
  ASSERT_FALSE(d.full);
  expectDisjoint(d);
  std::vector<char> in(static_cast<size_t>(kW) * kH, 0);
  long long exact = 0;
  for (const PixelRect& r : changed) {
    EXPECT_TRUE(covered(r, d.rects)) << r << " not damaged";
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x) exact += !in[static_cast<size_t>(y) * kW + x]++;
  }
  // Rectangles close enough are still drawn as one, at a little cost.
  EXPECT_LE(d.area(kW, kH), exact + 2048);
}

TEST_F(Damaged, EachKindOfChangeDamagesOnlyWhereItChanged) {
  Obj a = sprite("a", {-4, 1.5f}, {1, 1});
  Obj shown = sprite("shown", {4, -1.5f}, {1, 1});
  shown.setActive(false);
  Obj low = sprite("low", {0.2f, 0}, {1, 1});
  Obj high = sprite("high", {0, 0}, {1, 1});  // later in the scene: drawn over `low`
  sprite("still", {-4, -2}, {1, 1});
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<std::vector<PixelRect>()> answers;  // the one rectangle it may damage
  };
  using Rects = std::vector<PixelRect>;
  const Case cases[] = {
      {"colour", [&] { spriteOf(a).color = {1, 0, 0, 1}; }, [&] { return Rects{boundsOf(a)}; }},
      {"image", [&] { spriteOf(a).image = "disc"; }, [&] { return Rects{boundsOf(a)}; }},
      {"hidden", [&] { a.setActive(false); }, [&] { return Rects{boundsOf(a)}; }},
      {"shown", [&] { shown.setActive(true); }, [&] { return Rects{boundsOf(shown)}; }},
      // `low` goes above `high`: only the pixels under one of the two can change.
      {"layer", [&] { spriteOf(low).layer = "drag"; }, [&] { return Rects{boundsOf(low), boundsOf(high)}; }},
  };
  for (const Case& c : cases) {
    update();
    c.change();
    const Damage& d = update();
    EXPECT_FALSE(d.full) << c.what;
    ASSERT_EQ(d.rects.size(), 1u) << c.what;
    const Rects answers = c.answers();
    EXPECT_NE(std::find(answers.begin(), answers.end(), d.rects[0]), answers.end())
        << c.what << ": " << d.rects[0] << " want " << answers[0];
  }

  // What draws nothing changes nothing, however it moves.
  spriteOf(a).color = {1, 1, 1, 0};
  a.setActive(true);
  update();
  a.setPosition({2, 2, 0});
  EXPECT_TRUE(update().none());
}

TEST_F(Damaged, CameraAndBackgroundChangesAreWholeAndScatteredChangesStayFew) {
  std::vector<Obj> dots;
  for (int i = 0; i < 40; ++i)
    dots.push_back(sprite("dot", {-5.5f + (i % 10) * 1.2f, -2.5f + (i / 10) * 1.6f}, {0.2f, 0.2f}));
  update();
  for (Obj d : dots) spriteOf(d).color = {0, 0, 1, 1};
  const Damage& scattered = update();
  EXPECT_FALSE(scattered.full);
  EXPECT_LE(scattered.rects.size(), DamageTracker::kMaxRects);
  expectDisjoint(scattered);
  for (Obj d : dots) {
    const PixelRect want = boundsOf(d);
    EXPECT_TRUE(covered(want, scattered.rects)) << want << " not damaged";
  }

  Obj cam = engine.world().mainCamera();
  cam.setPosition({0.5f, 0, 0});
  EXPECT_TRUE(update().full);
  engine.world().get(cam.id())->camera->background = {0, 1, 0, 1};
  EXPECT_TRUE(update().full);
  // A change over most of the screen is drawn whole, in one go.
  sprite("cloth", {0, 0}, {11, 6});
  EXPECT_TRUE(update().full);
}

// Past a few dozen changed items their bounds are gathered per screen tile before merging:
// still every pixel of every old and new bound is damaged, and the rectangles stay few and
// disjoint.
TEST_F(Damaged, ManyMovingItemsAreAllCoveredByFewRectangles) {
  struct Case { int count; float spread, step; };
  const Case cases[] = {{65, 5, 0.05f}, {300, 3, 0.02f}, {2000, 5, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::vector<Obj> dots;
    for (int i = 0; i < c.count; ++i) {
      const float x = static_cast<float>((i * 37) % 101) / 100.0f - 0.5f;
      const float y = static_cast<float>((i * 53) % 97) / 96.0f - 0.5f;
      dots.push_back(sprite("dot", {x * c.spread * 2, y * c.spread}, {0.1f, 0.1f}));
    }
    update();
    std::vector<PixelRect> want;
    for (int i = 0; i < c.count; i += 2) {
      want.push_back(boundsOf(dots[i]));
      dots[i].setPosition(dots[i].position() + Vec3{c.step, -c.step, 0});
    }
    const Damage& d = update();
    for (int i = 0; i < c.count; i += 2) want.push_back(boundsOf(dots[i]));
    EXPECT_LE(d.rects.size(), DamageTracker::kMaxRects);
    expectDisjoint(d);
    if (!d.full) {
      for (const PixelRect& r : want) EXPECT_TRUE(covered(r, d.rects)) << r << " not damaged";
    }
    for (Obj o : dots) engine.world().destroy(o);
    engine.world().flushDestroyed();
  }
}

}  // namespace
}  // namespace rt
