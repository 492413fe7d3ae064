#include <gtest/gtest.h>

#include "support/test_engine.h"

using namespace rt;
using testsupport::hookLog;
using testsupport::TestEngine;

namespace {
// World point to screen pixel with the default camera at the origin: 160 pixels a unit.
Vec2 px(float x, float y) { return {960 + 160 * x, 540 - 160 * y}; }

// Three overlapping shapes at the origin, ranked by draw order (not by scene order):
// "front" is on the "Front" layer although it comes first; "low" and "high" share "Default"
// and differ by order; "bare" has no sprite and lies under all of them. "mute" answers no
// pointer events and is skipped although it is on top.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "camera": {"size": 3.375}},
  {"name": "front", "position": [1, 0, 0], "sprite": {"image": "box", "layer": "Front"}, "shape": {"box": [1, 1]},
   "components": [{"type": "PointerProbe"}]},
  {"name": "high", "sprite": {"image": "box", "order": 5}, "shape": {"box": [3, 1]}, "components": [{"type": "PointerProbe"}]},
  {"name": "low", "sprite": {"image": "box", "order": 1}, "shape": {"box": [3, 1]}, "components": [{"type": "PointerProbe"}]},
  {"name": "bare", "shape": {"box": [7, 1]}, "components": [{"type": "PointerProbe"}]},
  {"name": "mute", "sprite": {"image": "box", "layer": "drag"}, "shape": {"box": [3, 3]}, "components": [{"type": "Probe"}]},
  {"name": "Canvas", "children": [
    {"name": "Panel", "position": [0, 300, 0], "ui": {"size": [400, 100], "image": ""}, "children": [
      {"name": "Ok", "position": [100, 0, 0], "ui": {"size": [100, 50], "image": "btn",
       "button": {"onClick": [{"target": "high", "method": "Ping"}]}}}]}]}]})";

// The object that got the last press.
std::string pressedOne() {
  for (auto it = hookLog().rbegin(); it != hookLog().rend(); ++it)
    if (it->ends_with(":down")) return it->substr(0, it->size() - 5);
  return "";
}

struct PointerScene : ::testing::Test {
  TestEngine t;
  void SetUp() override {
    ASSERT_TRUE(t.loadJson(kScene)) << t.errors[0].text();
    t.step();
    hookLog().clear();
  }
};
}  // namespace

TEST_F(PointerScene, PressGoesToTheTopmostAnsweringShapeByDrawOrder) {
  struct Case { Vec2 at; const char* who; };
  const Case cases[] = {{px(1, 0), "front"}, {px(0, 0), "high"}, {px(3, 0), "bare"}};
  for (const Case& c : cases) {
    hookLog().clear();
    t.press(c.at);
    t.release(c.at);
    EXPECT_EQ(pressedOne(), c.who);
  }
  // With the top one switched off the next one down gets it.
  t.world().find("high").setShapeEnabled(false);
  hookLog().clear();
  t.tap(px(0, 0));
  EXPECT_EQ(pressedOne(), "low");
  t.world().find("low").setActive(false);
  hookLog().clear();
  t.tap(px(0, 0));
  EXPECT_EQ(pressedOne(), "bare");
}

TEST_F(PointerScene, DragAndUpGoToThePressedObjectWhereverThePointerIs) {
  t.press(px(0, 0));
  t.hold(px(2.5f, 0), 2);
  t.hold(px(9, 9));
  t.release(px(9, 9));
  std::vector<std::string> high;
  for (const auto& l : hookLog())
    if (l.rfind("high:", 0) == 0) high.push_back(l);
  EXPECT_EQ(high, (std::vector<std::string>{"high:enter", "high:down", "high:exit", "high:drag", "high:drag",
                                            "high:drag", "high:up"}));
  for (const auto& l : hookLog()) EXPECT_EQ(l.find("bare:down"), std::string::npos);
}

TEST_F(PointerScene, EnterAndExitFollowTheTopmostShapeUnderTheHover) {
  t.moveTo(px(0, 0));
  t.moveTo(px(1, 0));
  t.moveTo(px(3, 0));
  t.moveTo(px(9, 9));
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"high:enter", "high:exit", "front:enter", "front:exit",
                                                 "bare:enter", "bare:exit"}));
}

TEST_F(PointerScene, UiOverAShapeTakesThePressAndAClickNeedsUpOverTheSameButton) {
  // The button's centre: Panel (0,300) plus Ok (100,0) in design pixels, centre origin, y up.
  const Vec2 ok{960 + 100, 540 - 300};
  Vec2 c, s;
  ASSERT_TRUE(t->uiRect(t.world().findPath("Canvas/Panel/Ok"), c, s));
  EXPECT_EQ(c, ok);
  EXPECT_EQ(s, (Vec2{100, 50}));
  // A shape right under the button and its panel (world y = 300/160); only presses matter here.
  t.world().find("bare").setPosition({0.6f, 300 / 160.0f, 0});
  auto presses = [] {
    std::vector<std::string> out;
    for (const auto& l : hookLog())
      if (l.find(":enter") == std::string::npos && l.find(":exit") == std::string::npos) out.push_back(l);
    return out;
  };
  int listened = 0;
  t.world().findPath("Canvas/Panel/Ok").button()->listeners.push_back([&] { ++listened; });

  t.press(ok);
  EXPECT_TRUE(t->uiHoldsSelection());
  t.release(ok);
  EXPECT_EQ(presses(), std::vector<std::string>{"high:Ping"});
  EXPECT_EQ(listened, 1);

  // Released somewhere else: no click. The panel (an invisible hit area) also blocks the world.
  hookLog().clear();
  t.press(ok);
  t.release({960 - 150, 540 - 300});
  t.press({960 - 150, 540 - 300});
  t.release({960 - 150, 540 - 300});
  EXPECT_TRUE(presses().empty());
  EXPECT_EQ(listened, 1);

  // Not interactable: no click.
  t.world().findPath("Canvas/Panel/Ok").setInteractable(false);
  t.tap(ok);
  EXPECT_TRUE(presses().empty());
  EXPECT_EQ(listened, 1);

  // A press in the world clears the UI selection.
  t.tap(px(0, -2));
  EXPECT_FALSE(t->uiHoldsSelection());
  // So does the selected element going away.
  t.world().findPath("Canvas/Panel/Ok").setInteractable(true);
  t.tap(ok);
  ASSERT_TRUE(t->uiHoldsSelection());
  t.world().destroy(t.world().find("Canvas"));
  t.step();
  EXPECT_FALSE(t->uiHoldsSelection());
}
