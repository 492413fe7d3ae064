// What every recipe shows the player, across the four recipes: pours in their food's colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "interaction/eat.h"
#include "platform/render/raster/image.h"
#include "recipes/recipe_scene.h"

using recipetest::RecipeScene;

namespace {

constexpr int kEmpanadas = 2, kHoneyChilli = 3, kEggRoll = 4, kMeat = 5;

struct Rgb { float r = 0, g = 0, b = 0; };
float luma(Rgb c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// A pour particle as drawn: its art's opaque pixels times the effect's starting tint; the mean
// body's colour (most of its pixels are at least this light) and the darkest tenth (the rim that
// lets a pale drop show on a pale bowl).
struct PourLook { Rgb body, dark; };
PourLook pourLook(RecipeScene& sc, const std::string& fx) {
  const rt::ParticleConfig& cfg = sc.obj(fx).particles()->cfg;
  const rt::ImageInfo* info = sc.engine.assets().image(cfg.image);
  EXPECT_TRUE(info) << cfg.image;
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  std::string error;
  EXPECT_TRUE(info && rt::raster::decodePngRgba(info->path, rgba, w, h, error)) << error;
  std::vector<Rgb> px;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    if (rgba[i + 3] > 200)
      px.push_back({rgba[i] / 255.0f * cfg.colorStart.r, rgba[i + 1] / 255.0f * cfg.colorStart.g,
                    rgba[i + 2] / 255.0f * cfg.colorStart.b});
  PourLook look;
  if (px.empty()) return look;
  std::sort(px.begin(), px.end(), [](Rgb a, Rgb b) { return luma(a) < luma(b); });
  look.body = px[px.size() / 2];
  look.dark = px[px.size() / 10];
  return look;
}

enum class Food { White, Purple, Green, Red, Yellow };

}  // namespace

// Each pour falls in its food's colour (the art is tinted, so it must not bring a colour of its
// own), and a white pour keeps a darker rim so it shows over cream.
TEST(RecipeLooks, EachPourLooksLikeItsFood) {
  struct Case { int scene; const char* fx; Food food; };
  const Case cases[] = {
      {kEmpanadas, "col1/fx_onion", Food::Purple},   {kEmpanadas, "col1/fx_coriander", Food::Green},
      {kHoneyChilli, "col2/fx_garlic", Food::White}, {kHoneyChilli, "col2/fx_onion", Food::Purple},
      {kHoneyChilli, "col2/fx_spring", Food::Green}, {kEggRoll, "col1/fx_garlic", Food::White},
      {kEggRoll, "col1/fx_onion", Food::Purple},     {kEggRoll, "col1/fx_capsicum", Food::Green},
      {kEggRoll, "col1/fx_herb", Food::Green},       {kMeat, "seq1/fx_onion", Food::Purple},
      {kMeat, "seq2/fx_ketchup", Food::Red},         {kMeat, "seq2/fx_paprika", Food::Red},
      {kMeat, "seq2/fx_mustard", Food::Yellow},      {kMeat, "seq3/fx_milk", Food::White},
      {kMeat, "seq3/fx_coriander", Food::Green},     {kMeat, "seq3/fx_sauce", Food::Red},
  };
  for (const Case& c : cases) {
    RecipeScene sc(c.scene);
    const PourLook l = pourLook(sc, c.fx);
    const Rgb m = l.body;
    SCOPED_TRACE(std::to_string(c.scene) + " " + c.fx + ": " + std::to_string(m.r) + " " + std::to_string(m.g) +
                 " " + std::to_string(m.b));
    switch (c.food) {
      case Food::White:
        EXPECT_GT(std::min({m.r, m.g, m.b}), 0.8f);
        EXPECT_LT(std::max({m.r, m.g, m.b}) - std::min({m.r, m.g, m.b}), 0.12f);
        EXPECT_LT(luma(l.dark), 0.75f) << "no rim to show it on cream";
        break;
      case Food::Purple:
        EXPECT_GT(m.r - m.g, 0.1f);
        EXPECT_GT(m.b - m.g, 0.1f);
        break;
      case Food::Green:
        EXPECT_GT(m.g - m.r, 0.12f);
        EXPECT_GT(m.g - m.b, 0.12f);
        break;
      case Food::Red:
        EXPECT_GT(m.r - m.g, 0.3f);
        EXPECT_GT(m.r - m.b, 0.3f);
        break;
      case Food::Yellow:
        EXPECT_GT(std::min(m.r, m.g) - m.b, 0.3f);
        EXPECT_LT(m.r - m.g, 0.25f);
        break;
    }
  }
}

namespace {

struct Rect { float x0, x1, y0, y1; };
bool inside(Rect r, rt::Vec2 p) { return p.x > r.x0 && p.x < r.x1 && p.y > r.y0 && p.y < r.y1; }

// The finale of a recipe whose last stage has reported: the dish served, the prompt up.
struct Finale : RecipeScene {
  Finale(int scene, const char* done, const char* dishPath, Rect bite) : RecipeScene(scene), dish(obj(dishPath)),
                                                                          bite(bite) {
    world().sendMessage(obj("Main Camera"), done);
    step(170);
  }
  // Where the dish's picture is solid, as world points on a grid of its art's pixels.
  std::vector<rt::Vec2> solid() {
    const rt::Sprite* s = dish.sprite();
    const rt::ImageInfo* info = engine.assets().image(s->image);
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    std::string error;
    EXPECT_TRUE(info && rt::raster::decodePngRgba(info->path, rgba, w, h, error)) << error;
    std::vector<rt::Vec2> out;
    const rt::Vec3 c = dish.position();
    for (int y = 0; y < h; y += 3)
      for (int x = 0; x < w; x += 3)
        if (rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] > 160)
          out.push_back({c.x + (x + 0.5f) / w * s->size.x - s->size.x / 2, c.y + s->size.y / 2 - (y + 0.5f) / h * s->size.y});
    return out;
  }
  // Whether a press there bites: in the sequencer's rectangle, or on a tap-to-bite shape
  // inside that component's own rectangle.
  bool bites(rt::Vec2 p) {
    if (inside(bite, p)) return true;
    for (rt::Obj o : world().all())
      if (o.activeInHierarchy() && o.shape() && o.shapeEnabled() && o.get<::eat>() && inside({-3, 3, -3.2f, 0}, p) &&
          rt::outlineContains(rt::shapeOutline(*o.shape(), o.worldMatrix()), p))
        return true;
    return false;
  }
  size_t biteSounds() {
    size_t n = 0;
    for (const auto& e : events("sound")) n += e.value("clip", "") == "bite";
    return n;
  }
  rt::Obj dish;
  Rect bite;
};

}  // namespace

// Every solid part of the served dish takes a bite, and the bite area is the dish, not the
// table around it: the extreme points of the picture, tapped, each bite with its sound. The
// prompt's hand presses on the dish.
TEST(RecipeLooks, EveryPartOfTheDishTakesABite) {
  struct Case { int scene; const char* done; const char* dish; Rect bite; const char* hand; };
  const Case cases[] = {
      {kEmpanadas, "fryingdone", "seq5/dish", {-1.5f, 1.5f, -2.3f, -1.0f}, "seq5/taptext/hand/tip"},
      {kHoneyChilli, "seq2completed", "served/dish", {-1.5f, 1.5f, -2.3f, -1.0f}, "served/taptext/hand/tip"},
      {kEggRoll, "seq2Completed", "taptoeat", {-1.3f, 1.3f, -1.9f, -1.0f}, "taptext/hand/tip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scene));
    Finale f(c.scene, c.done, c.dish, c.bite);
    ASSERT_TRUE(f.dish.activeInHierarchy());
    const std::vector<rt::Vec2> solid = f.solid();
    ASSERT_FALSE(solid.empty());
    size_t off = 0;
    rt::Vec2 low = solid[0], high = solid[0], left = solid[0], right = solid[0];
    for (rt::Vec2 p : solid) {
      off += !f.bites(p);
      if (p.y < low.y) low = p;
      if (p.y > high.y) high = p;
      if (p.x < left.x) left = p;
      if (p.x > right.x) right = p;
    }
    EXPECT_EQ(off, 0u) << "of " << solid.size() << " solid points, lowest " << low.y << ", highest " << high.y
                       << ", from x " << left.x << " to " << right.x;
    // The dish fills most of its rectangle: a bite area much larger than the dish bites the table.
    const float area = (c.bite.x1 - c.bite.x0) * (c.bite.y1 - c.bite.y0);
    int covered = 0, total = 0;
    for (float y = c.bite.y0 + 0.05f; y < c.bite.y1; y += 0.1f)
      for (float x = c.bite.x0 + 0.05f; x < c.bite.x1; x += 0.1f, ++total)
        for (rt::Vec2 p : solid)
          if (std::abs(p.x - x) < 0.03f && std::abs(p.y - y) < 0.03f) {
            ++covered;
            break;
          }
    ASSERT_TRUE(f.obj(c.hand).activeInHierarchy());
    const rt::Vec3 tip = f.obj(c.hand).position();
    EXPECT_TRUE(f.bites({tip.x, tip.y}) && std::any_of(solid.begin(), solid.end(), [&](rt::Vec2 p) {
      return std::abs(p.x - tip.x) < 0.03f && std::abs(p.y - tip.y) < 0.03f;
    })) << "the prompt's hand points at " << tip.x << ", " << tip.y;
    EXPECT_GT(covered, total / 2) << "the dish covers " << covered << " of " << total << " points of " << area;
    const size_t before = f.biteSounds();
    const float in = 0.04f;  // a finger just inside the picture's edge
    for (rt::Vec2 p : {rt::Vec2{low.x, low.y + in}, rt::Vec2{high.x, high.y - in}, rt::Vec2{left.x + in, left.y},
                       rt::Vec2{right.x - in, right.y}}) {
      f.tap(f.at(p.x, p.y));
      f.step(3);
    }
    EXPECT_EQ(f.biteSounds(), before + 4) << "taps at the edges of the dish";
  }
}

// What tips over the pan or bowl (a bottle, shaker, jar, bag or jug: the tall items) has no
// ground shadow drawn into its picture, which would tip with it and hang beside it as a bar.
TEST(RecipeLooks, TippedItemsCarryNoShadowOfTheirOwn) {
  std::set<std::string> shadowed, seen;
  for (int scene : {kEmpanadas, kHoneyChilli, kEggRoll, kMeat}) {
    RecipeScene sc(scene);
    for (rt::Obj o : sc.world().all()) {
      const rt::Sprite* s = o.sprite();
      if (!o.get<dragmain>() || !s || s->size.y < 1.3f * s->size.x || !seen.insert(s->image).second) continue;
      const rt::ImageInfo* info = sc.engine.assets().image(s->image);
      std::vector<unsigned char> rgba;
      int w = 0, h = 0;
      std::string error;
      ASSERT_TRUE(info && rt::raster::decodePngRgba(info->path, rgba, w, h, error)) << s->image << error;
      // A shadow shows as rows of faint dark pixels with nothing solid in them (an outline's
      // own soft edge lies beside solid pixels).
      int shadowRows = 0;
      for (int y = 0; y < h; ++y) {
        bool faint = false, solid = false;
        for (int x = 0; x < w; ++x) {
          const unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
          solid = solid || p[3] > 200;
          faint = faint || (p[3] > 8 && p[3] < 140 && std::max({p[0], p[1], p[2]}) < 80);
        }
        shadowRows += faint && !solid;
      }
      if (shadowRows >= 3) shadowed.insert(std::to_string(scene) + " " + s->image);
    }
  }
  EXPECT_GT(seen.size(), 5u);
  EXPECT_EQ(shadowed, std::set<std::string>{});
}
