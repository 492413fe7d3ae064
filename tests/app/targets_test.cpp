#include "app/targets.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "support/test_engine.h"

namespace {

using testsupport::TestEngine;

const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "camera": {"size": 3.375}},
  {"name": "Pad", "position": [-2, 0, 0], "shape": {"box": [1, 1]}},
  {"name": "Asleep", "active": false, "position": [1, 1, 0]},
  {"name": "Dup"}, {"name": "Dup"}
]})";

// What the page's automation asks for, and where it is pressed (design pixels; the camera is
// 3.375 units high to the middle, so one unit is 160 pixels).
TEST(LocatePoint, NamesWorldPointsAndWhatIsNotThere) {
  TestEngine e;
  ASSERT_TRUE(e.loadJson(kScene));
  struct Case {
    const char* name;
    bool found;
    rt::Vec2 at;
  };
  const Case cases[] = {
      {"Pad", true, {960 - 320, 540}},
      {"world:0.5,-1", true, {960 + 80, 540 + 160}},
      {"world:1,", false, {}},
      {"world:x,1", false, {}},
      {"world:1,2junk", false, {}},
      {"Asleep", false, {}},         // hidden: a finger cannot press it
      {"Dup", false, {}},            // ambiguous
      {"Nobody", false, {}},
      {"house surface", false, {}},  // no advert or rate popup is up
  };
  for (const Case& c : cases) {
    const auto p = app::locatePoint(*e, c.name);
    ASSERT_EQ(p.has_value(), c.found) << c.name;
    if (!c.found) continue;
    EXPECT_NEAR(p->x, c.at.x, 0.01) << c.name;
    EXPECT_NEAR(p->y, c.at.y, 0.01) << c.name;
  }
}

}  // namespace
