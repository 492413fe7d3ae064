#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "game_support/game_engine.h"
#include "interaction/knifedrag.h"
#include "platform/scene/parts/sprite.h"
#include "support/test_engine.h"

using gametest::GameEngine;
using testsupport::hookLog;

namespace {

const char* kDragScene = R"(
  {"name": "Stage", "components": [{"type": "Probe", "fields": {"label": "stage"}}]},
  {"name": "Pan", "tag": "plate", "position": [3, 0, 0], "shape": {"box": [1, 1]}},
  {"name": "Board", "tag": "board", "position": [-3, 0, 0], "shape": {"box": [1, 1]}},
  {"name": "Hint1"}, {"name": "Hint2", "active": false},
  {"name": "Item", "sprite": {"image": "box"}, "shape": {"box": [1, 1]},
   "children": [{"name": "Food", "sprite": {"image": "box"}}],
   "components": [
     {"type": "dragmain", "fields": {"indi1": "Hint1", "indi2": "Hint2", "isParent": true, "pos2": [0, 0, 0]}},
     {"type": "forcol", "fields": {"sequnce": "Stage", "function": "Ping"}}]})";

size_t pings() {
  size_t n = 0;
  for (const auto& l : hookLog()) n += l == "stage:Ping";
  return n;
}

struct DragTest : ::testing::Test {
  GameEngine e;
  rt::Obj item, food, hint1, hint2;
  void SetUp() override {
    ASSERT_TRUE(e.loadJson(gametest::scene(kDragScene))) << e.errors[0].text();
    e.step();
    item = e.obj("Item");
    food = e.obj("Item/Food");
    hint1 = e.obj("Hint1");
    hint2 = e.obj("Hint2");
  }
};

}  // namespace

TEST_F(DragTest, ReleaseOffTargetGoesHomeAndRearmsOnlyOnArrival) {
  e.press(e.at(0.2f, 0.1f));
  EXPECT_FALSE(hint1.activeSelf());
  EXPECT_TRUE(hint2.activeSelf());
  EXPECT_EQ(item.sprite()->layer, "drag");
  EXPECT_EQ(food.sprite()->layer, "drag");

  e.hold(e.at(0.2f, 1.6f), 3);
  EXPECT_NEAR(item.position().y, 1.5f, 1e-3);  // the grab offset is kept

  e.release(e.at(0.2f, 1.6f));
  // The release frame starts the 0.01 s return; within that frame it has already arrived.
  EXPECT_EQ(item.sprite()->layer, "default");
  EXPECT_EQ(food.sprite()->layer, "default");
  EXPECT_FALSE(hint2.activeSelf());
  e.step();
  EXPECT_NEAR(item.localPosition().x, 0, 1e-4);
  EXPECT_NEAR(item.localPosition().y, 0, 1e-4);
  EXPECT_TRUE(hint1.activeSelf());
  EXPECT_TRUE(item.shapeEnabled());
  EXPECT_EQ(pings(), 0u);
  EXPECT_EQ(e.count("sound", {{"ch", "effect"}, {"op", "play"}}), 1u);  // the put-back sound

  e.tap(e.at(0, 0));  // picked up and let go in place: nothing to hear
  e.step();
  EXPECT_EQ(e.count("sound", {{"ch", "effect"}, {"op", "play"}}), 1u);
}

TEST_F(DragTest, PauseAndLockIgnorePressDragAndRelease) {
  for (TracedFlag* flag : {&GameManager::Instance().ForPause, &GameManager::Instance().ForDrag}) {
    SCOPED_TRACE(flag->name());
    *flag = true;
    e.press(e.at(0, 0));
    e.hold(e.at(0, 1.5f), 3);
    EXPECT_TRUE(hint1.activeSelf());
    EXPECT_FALSE(hint2.activeSelf());
    EXPECT_EQ(item.sprite()->layer, "Default");
    EXPECT_NEAR(item.position().y, 0, 1e-4);
    e.release(e.at(0, 1.5f));
    EXPECT_TRUE(item.shapeEnabled());
    *flag = false;
  }
}

TEST_F(DragTest, DropOnPlateFiresOnceOtherTagsNever) {
  e.press(e.at(0, 0));
  e.hold(e.at(-2.6f, 0), 2);  // over the board: wrong tag
  EXPECT_EQ(pings(), 0u);
  EXPECT_TRUE(item.shape() != nullptr);

  e.hold(e.at(2.6f, 0), 2);  // over the pan
  EXPECT_EQ(pings(), 1u);
  EXPECT_EQ(item.shape(), nullptr);
  EXPECT_FALSE(hint1.activeSelf());
  EXPECT_FALSE(hint2.activeSelf());
  EXPECT_EQ(e.count("call", {{"obj", "Stage"}, {"method", "Ping"}}), 1u);

  // Off and back on again, then let go: nothing more is sent and nothing can be picked up.
  e.hold(e.at(0, 0), 2);
  e.hold(e.at(2.6f, 0), 2);
  e.release(e.at(2.6f, 0));
  e.press(e.at(2.6f, 0));
  e.release(e.at(2.6f, 0));
  e.step(5);
  EXPECT_EQ(pings(), 1u);
}

namespace {

const char* kToolScene = R"(
  {"name": "Stage", "components": [{"type": "Probe", "fields": {"label": "stage"}}]},
  {"name": "Board", "tag": "board", "position": [3, 0, 0], "shape": {"box": [1, 1]}},
  {"name": "Hint1"}, {"name": "Hint2", "active": false},
  {"name": "Source"},
  {"name": "knife", "sprite": {"image": "box"}, "shape": {"box": [1, 1]},
   "components": [
     {"type": "knifedrag", "fields": {"indi1": "Hint1", "indi2": "Hint2", "pos2": [0, 0, 0]}},
     {"type": "meatcol", "fields": {"sequnce": "Stage", "forcollision": "board", "function": "Ping"}}]},
  {"name": "spoon22", "position": [0, -2, 0], "sprite": {"image": "box"}, "shape": {"box": [1, 1]},
   "children": [{"name": "Load", "active": false, "sprite": {"image": "box"},
                 "animator": {"enabled": false, "clips": [{"name": "a", "length": 1}]}}],
   "components": [
     {"type": "knifedrag", "fields": {"indi1": "Hint1", "indi2": "Hint2", "pos2": [0, -2, 0],
                                      "IsPoon": true, "mixB": "Source"}}]})";

struct ToolTest : ::testing::Test {
  GameEngine e;
  void SetUp() override {
    ASSERT_TRUE(e.loadJson(gametest::scene(kToolScene))) << e.errors[0].text();
    e.step();
  }
};

}  // namespace

// The knife cuts three times; the stage takes it over each time and gives it a new shape.
TEST_F(ToolTest, KnifeStrokesWithAFreshPolygonEachTime) {
  rt::Obj knife = e.obj("knife");
  auto* k = knife.get<knifedrag>();
  for (int stroke = 1; stroke <= 3; ++stroke) {
    SCOPED_TRACE(stroke);
    e.press(e.at(0, 0));
    EXPECT_TRUE(k->drag);
    e.hold(e.at(2.6f, 0), 2);
    EXPECT_EQ(pings(), static_cast<size_t>(stroke));
    EXPECT_EQ(knife.shape(), nullptr);
    EXPECT_FALSE(e.obj("Hint1").activeSelf());
    EXPECT_FALSE(e.obj("Hint2").activeSelf());

    // What the cutting stage does: take the tool, keep the finger from moving it.
    k->drag = false;
    const rt::Vec3 stoppedAt = knife.position();
    e.hold(e.at(1, 1), 2);
    EXPECT_EQ(knife.position(), stoppedAt);
    e.release(e.at(1, 1));
    knife.setPosition(k->pos2);
    knife.addPolygonShape({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
    e.step();
  }
}

TEST_F(ToolTest, DragNeedsAPressOnTheTool) {
  rt::Obj knife = e.obj("knife");
  e.press(e.at(-4, 2));  // on nothing
  e.hold(e.at(0, 0), 3);
  EXPECT_EQ(knife.position(), (rt::Vec3{0, 0, 0}));
  EXPECT_FALSE(knife.get<knifedrag>()->drag);
}

TEST_F(ToolTest, LadleSourceStepsByLoadsDelivered) {
  struct Row { int x; float held, released; };
  const Row rows[] = {{0, 0.66f, 1.0f}, {1, 0.33f, 0.66f}, {2, 0.0f, 0.33f}, {3, 1.0f, 1.0f}};
  rt::Obj ladle = e.obj("spoon22"), load = e.obj("spoon22/Load"), source = e.obj("Source");
  auto* k = ladle.get<knifedrag>();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.x);
    source.setLocalScale({1, 1, 1});
    k->x = r.x;
    e.press(e.at(0, -2));
    EXPECT_TRUE(load.activeSelf());
    EXPECT_TRUE(load.animator()->enabled);
    EXPECT_EQ(load.sprite()->layer, "drag");
    e.hold(e.at(0, -2), 20);
    EXPECT_NEAR(source.localScale().x, r.held, 1e-4);
    e.release(e.at(0, -2));
    EXPECT_FALSE(load.activeSelf());
    EXPECT_FALSE(load.animator()->enabled);
    e.step(20);
    EXPECT_NEAR(source.localScale().x, r.released, 1e-4);
  }
}

TEST_F(ToolTest, KnifeNeverTouchesAChildOrSource) {
  GameManager::Instance().ForDrag = true;
  e.press(e.at(0, -2));
  EXPECT_FALSE(e.obj("spoon22").get<knifedrag>()->drag);
  EXPECT_FALSE(e.obj("spoon22/Load").activeSelf());
  GameManager::Instance().ForDrag = false;
  e.release(e.at(0, -2));
  e.press(e.at(0, 0));
  e.step(20);
  EXPECT_EQ(e.obj("Source").localScale().x, 1.0f);
}

namespace {
// What the settings panel does when it opens and closes (the back key, focus loss, the gear).
void pause(GameEngine& e, bool on) {
  GameManager::Instance().ForPause = on;
  e->setTimeScale(on ? 0 : 1);
}
}  // namespace

// A drag cut off by a pause ends like a release off target: the held item goes home with the
// put-back sound and its resting hint returns once the game runs again, whether the finger lifts during the pause or
// after it. An item a drop already took over stays with its stage.
TEST(HeldWhenPaused, TheItemGoesHomeAndItsHintReturns) {
  struct Case { const char* scene; const char* item; rt::Vec2 home; bool liftDuringPause; };
  const Case cases[] = {{kDragScene, "Item", {0, 0}, true},    {kDragScene, "Item", {0, 0}, false},
                        {kToolScene, "knife", {0, 0}, true},   {kToolScene, "knife", {0, 0}, false},
                        {kToolScene, "spoon22", {0, -2}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + (c.liftDuringPause ? ", lifted in the pause" : ", held through it"));
    GameEngine e;
    ASSERT_TRUE(e.loadJson(gametest::scene(c.scene))) << e.errors[0].text();
    e.step();
    rt::Obj item = e.obj(c.item), hint1 = e.obj("Hint1"), hint2 = e.obj("Hint2");
    e.press(e.at(c.home.x, c.home.y));
    e.hold(e.at(c.home.x - 1.5f, c.home.y + 1.5f), 3);
    pause(e, true);
    e.hold(e.at(c.home.x - 1.5f, c.home.y + 1.5f), 3);
    if (c.liftDuringPause) e.release(e.at(c.home.x - 1.5f, c.home.y + 1.5f));
    e.step(3);
    pause(e, false);
    // Still down after the pause: the finger no longer carries the item.
    e.hold(e.at(c.home.x - 2.0f, c.home.y + 1.0f), 3);
    if (!c.liftDuringPause) e.release(e.at(c.home.x - 2.0f, c.home.y + 1.0f));
    e.step(2);
    EXPECT_NEAR(item.position().x, c.home.x, 1e-4);
    EXPECT_NEAR(item.position().y, c.home.y, 1e-4);
    EXPECT_TRUE(hint1.activeSelf());
    EXPECT_FALSE(hint2.activeSelf());
    EXPECT_EQ(item.sprite()->layer, "default");
    EXPECT_TRUE(item.shapeEnabled());
    EXPECT_EQ(e.count("sound", {{"ch", "effect"}, {"op", "play"}}), 1u);  // it says it went back
  }

  GameEngine e;
  ASSERT_TRUE(e.loadJson(gametest::scene(kDragScene))) << e.errors[0].text();
  e.step();
  e.press(e.at(0, 0));
  e.hold(e.at(2.6f, 0), 2);  // onto the pan: the stage takes the item
  ASSERT_EQ(pings(), 1u);
  GameManager::Instance().ForDrag = true;
  const rt::Vec3 takenAt = e.obj("Item").position();
  pause(e, true);
  e.step(2);
  pause(e, false);
  e.step(2);
  EXPECT_EQ(e.obj("Item").position(), takenAt);
  EXPECT_FALSE(e.obj("Hint1").activeSelf());
}
