// Building the render list frame after frame with the same scratch: whichever way the items
// come out (already in order, bucketed, sorted), each frame's list must be what a fresh build
// of that frame gives, in the same back-to-front order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/render_list.h"
#include "platform/scene/world.h"

namespace rt {
namespace {

const std::string kFixtures = std::string(COOKGAME_TEST_DIR) + "/fixtures/backend/assets";

class RenderListFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(engine.assets().scan(kFixtures, error)) << error;
  }
  // Each sprite's red channel names it, so an item's place in the list says whose it is.
  Obj sprite(int id, Vec2 pos, Obj parent = {}) {
    Obj o = engine.world().create("s" + std::to_string(id), parent);
    o.setLocalPosition({pos.x, pos.y, 0});
    Sprite s;
    s.image = "white";
    s.size = {0.5f, 0.5f};
    s.color = {id / 100.0f, 0, 0, 1};
    engine.world().get(o.id())->sprite = s;
    return o;
  }
  Sprite& spriteOf(Obj o) { return *engine.world().get(o.id())->sprite; }
  static std::vector<int> ids(const std::vector<DrawItem>& items) {
    std::vector<int> out;
    for (const DrawItem& d : items) out.push_back(static_cast<int>(d.color.r * 100 + 0.5f));
    return out;
  }
  // This frame's list with the kept scratch, checked against a fresh build; its order.
  std::vector<int> frame() {
    buildRenderList(engine.world(), engine.assets(), kept, scratch);
    RenderList fresh;
    buildRenderList(engine.world(), engine.assets(), fresh);
    EXPECT_EQ(kept.world.size(), fresh.world.size());
    for (size_t i = 0; i < kept.world.size() && i < fresh.world.size(); ++i) {
      const DrawItem &a = kept.world[i], &b = fresh.world[i];
      EXPECT_EQ(a.image, b.image) << i;
      EXPECT_EQ(a.color.r, b.color.r) << i;
      EXPECT_TRUE(a.xf.a == b.xf.a && a.xf.b == b.xf.b && a.xf.c == b.xf.c && a.xf.d == b.xf.d &&
                  a.xf.tx == b.xf.tx && a.xf.ty == b.xf.ty)
          << i;
    }
    return ids(kept.world);
  }

  Engine engine;
  RenderList kept;
  RenderScratch scratch;
};

TEST_F(RenderListFrames, OrderHoldsAsSpritesChangeOrderLayerAndActivity) {
  sprite(1, {0, 0});
  Obj b = sprite(2, {1, 0});
  Obj shelf = sprite(3, {2, 1});
  Obj jar = sprite(4, {0.5f, 0}, shelf);
  Obj c = sprite(5, {-1, 0});
  // All in one layer and order: scene order, over several frames so the storage changes hands.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(), (std::vector<int>{1, 2, 3, 4, 5}));
  // The child sits where its parent puts it.
  EXPECT_FLOAT_EQ(kept.world[3].xf.tx, 2.5f);
  EXPECT_FLOAT_EQ(kept.world[3].xf.ty, 1.0f);

  spriteOf(b).order = -1;  // out of scene order now
  EXPECT_EQ(frame(), (std::vector<int>{2, 1, 3, 4, 5}));
  spriteOf(jar).layer = "drag";
  EXPECT_EQ(frame(), (std::vector<int>{2, 1, 3, 5, 4}));
  spriteOf(b).order = 0;
  spriteOf(jar).layer = "Default";
  EXPECT_EQ(frame(), (std::vector<int>{1, 2, 3, 4, 5}));

  shelf.setActive(false);  // takes its child with it
  EXPECT_EQ(frame(), (std::vector<int>{1, 2, 5}));
  shelf.setActive(true);
  engine.world().get(c.id())->sprite.reset();
  EXPECT_EQ(frame(), (std::vector<int>{1, 2, 3, 4}));
  // Many distinct keys: the sorted path, ties still in scene order.
  for (int i = 0; i < 80; ++i) sprite(10 + i, {0, 0});
  for (int i = 0; i < 80; ++i) spriteOf(engine.world().find("s" + std::to_string(10 + i))).order = 79 - i;
  std::vector<int> want{1, 2, 3, 4};
  for (int i = 79; i >= 0; --i) want.push_back(10 + i);
  EXPECT_EQ(frame(), want);
  EXPECT_EQ(frame(), want);
}

}  // namespace
}  // namespace rt
