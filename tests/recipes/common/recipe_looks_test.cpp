// What every recipe shows the player, across the four recipes: pours in their food's colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/raster/image.h"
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

enum class Food { White, Purple, Green };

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
      {kEggRoll, "col1/fx_herb", Food::Green},       {kMeat, "seq3/fx_milk", Food::White},
      {kMeat, "seq3/fx_coriander", Food::Green},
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
    }
  }
}
