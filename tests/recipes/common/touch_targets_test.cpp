// Every control of every scene of the build list is big enough for a thumb on a small phone held sideways: at a
// 844x390 screen, where the picture is letterboxed to 390 px high, each area that answers a
// press (a drag item's or tap control's shape, a UI button) is at least 44 px on both of its
// own axes. Measured on the scene as it loads, shown or hidden, shape on or off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/base/letterbox.h"
#include "platform/scene/parts/shape.h"
#include "shell/shell_fixture.h"

namespace {

constexpr float kMinPx = 44;

bool answersPointer(rt::Obj o) {
  const std::vector<rt::Component*> cs = o.components();
  return std::any_of(cs.begin(), cs.end(), [](const rt::Component* c) { return c->wantsPointer(); });
}

float length(rt::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The shape's extent along each of its own axes, in screen pixels of the phone.
rt::Vec2 shapePx(const rt::Engine& engine, rt::Obj o, float pxPerDesign) {
  rt::Affine m = o.worldMatrix();
  if (o.localScale().x == 0 || o.localScale().y == 0) {
    // Grown from nothing when it is shown: measured at its full size.
    const rt::Vec3 p = o.localPosition();
    m = rt::Affine::trs({p.x, p.y}, o.localRotation(), {1, 1});
    if (o.parent().valid()) m = o.parent().worldMatrix() * m;
  }
  const rt::Shape& s = *o.shape();
  const rt::Vec2 o0 = engine.worldToScreen(m.apply({0, 0}));
  const float ux = length(engine.worldToScreen(m.apply({1, 0})) - o0);
  const float uy = length(engine.worldToScreen(m.apply({0, 1})) - o0);
  rt::Vec2 local = s.size;
  if (s.kind == rt::Shape::Kind::Polygon) {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (rt::Vec2 p : s.points)
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    local = {x1 - x0, y1 - y0};
  }
  return {std::abs(local.x) * ux * pxPerDesign, std::abs(local.y) * uy * pxPerDesign};
}

}  // namespace

TEST(TouchTargets, EveryControlIsAThumbWideOnASmallPhone) {
  const rt::Letterbox phone(844, 390, 844, 390);
  const float pxPerDesign = phone.scale();
  const std::map<int, std::string> scenes = shelltest::Shell().engine.assets().buildList();
  ASSERT_GE(scenes.size(), 7u);
  for (const auto& [index, file] : scenes) {
    SCOPED_TRACE(file);
    shelltest::Shell shell;
    shell.open(index);
    std::vector<std::string> small;
    int checked = 0;
    for (rt::Obj o : shell.world().all()) {
      rt::Vec2 px;
      if (o.button()) {
        rt::Vec2 centre, size;
        shell.engine.uiRect(o, centre, size);
        px = size * pxPerDesign;
      } else if (o.shape() && answersPointer(o)) {
        px = shapePx(shell.engine, o, pxPerDesign);
      } else {
        continue;
      }
      ++checked;
      if (px.x < kMinPx || px.y < kMinPx) {
        char b[64];
        std::snprintf(b, sizeof b, " %.1f x %.1f px", px.x, px.y);
        small.push_back(o.path() + b);
      }
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(small, std::vector<std::string>{});
  }
}
