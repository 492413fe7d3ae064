#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "support/test_engine.h"

using namespace rt;
using testsupport::Probe;
using testsupport::TestEngine;

namespace {
// Two boxes one unit wide; "mover" starts well clear of "target".
const char* kScene = R"({"objects": [
  {"name": "target", "shape": {"box": [1, 1]}, "components": [{"type": "Probe"}]},
  {"name": "mover", "position": [5, 0, 0], "shape": {"box": [1, 1]}, "components": [{"type": "Probe"}]},
  {"name": "ghost", "position": [0, 0, 0], "active": false, "shape": {"box": [1, 1]},
   "components": [{"type": "Probe"}]},
  {"name": "tri", "position": [-5, 0, 0], "shape": {"polygon": [[0, 0], [1, 0], [0, 1]]},
   "components": [{"type": "Probe"}]}]})";

struct ContactScene : ::testing::Test {
  TestEngine t;
  Obj target, mover, tri;
  void SetUp() override {
    ASSERT_TRUE(t.loadJson(kScene));
    target = t.world().find("target");
    mover = t.world().find("mover");
    tri = t.world().find("tri");
    t.step();
  }
  const std::vector<std::string>& toldTarget() { return target.get<Probe>()->contacts; }
  const std::vector<std::string>& toldMover() { return mover.get<Probe>()->contacts; }
};
}  // namespace

TEST_F(ContactScene, FirstContactIsToldOnceToBothSidesAndAgainOnlyAfterSeparation) {
  mover.setPosition({0.5f, 0.5f, 0});  // overlapping, and overlapping the inactive ghost
  t.step(3);
  EXPECT_EQ(toldTarget(), std::vector<std::string>{"mover"});
  EXPECT_EQ(toldMover(), std::vector<std::string>{"target"});
  EXPECT_TRUE(t.world().find("ghost").get<Probe>()->contacts.empty());

  mover.setPosition({5, 0, 0});
  t.step();
  mover.setPosition({1.0f, 0, 0});  // edges touching count as contact
  t.step();
  EXPECT_EQ(toldTarget(), (std::vector<std::string>{"mover", "mover"}));
}

TEST_F(ContactScene, DisablingAndEnablingAShapeLetsFirstContactHappenAgain) {
  mover.setPosition({0.2f, 0, 0});
  t.step();
  mover.setShapeEnabled(false);
  t.step();
  EXPECT_EQ(toldTarget().size(), 1u);
  mover.setShapeEnabled(true);
  t.step();
  EXPECT_EQ(toldTarget().size(), 2u);
  // Switching off and on within one frame, without ever separating, is a new contact too.
  mover.setShapeEnabled(false);
  mover.setShapeEnabled(true);
  t.step();
  EXPECT_EQ(toldTarget().size(), 3u);
  // A shape added at run time is a new shape.
  mover.addBoxShape({1, 1});
  t.step();
  EXPECT_EQ(toldTarget().size(), 4u);
  // A destroyed shape touches nothing.
  mover.destroyShape();
  t.step();
  EXPECT_EQ(toldTarget().size(), 4u);
}

TEST_F(ContactScene, PolygonsUseTheirTrueOutline) {
  // The triangle's hypotenuse runs from (-4,0) to (-5,1): a box centred at (-4,1) with half
  // size 0.4 lies beyond it, although the triangle's bounding box overlaps it.
  mover.setPosition({-3.95f, 0.95f, 0});
  mover.setLocalScale({0.8f, 0.8f, 1});
  t.step();
  EXPECT_TRUE(tri.get<Probe>()->contacts.empty());
  mover.setPosition({-4.6f, 0.3f, 0});
  t.step();
  EXPECT_EQ(tri.get<Probe>()->contacts, std::vector<std::string>{"mover"});
}

TEST(ShapeGeometry, OverlapAndContainmentCases) {
  const std::vector<Vec2> unit = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  auto moved = [&](float dx, float dy) {
    std::vector<Vec2> r;
    for (Vec2 p : unit) r.push_back({p.x + dx, p.y + dy});
    return r;
  };
  struct Case { float dx, dy; bool overlap; };
  const Case cases[] = {{0.5f, 0.5f, true}, {1.0f, 0, true}, {1.01f, 0, false}, {0, -1.5f, false}, {0.99f, 0.99f, true}};
  for (const Case& c : cases)
    EXPECT_EQ(outlinesOverlap(unit, moved(c.dx, c.dy)), c.overlap) << c.dx << "," << c.dy;
  const std::vector<Vec2> clockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  EXPECT_TRUE(outlineContains(clockwise, {0.5f, 0.5f}));
  EXPECT_TRUE(outlineContains(unit, {0.5f, 0.5f}));
  EXPECT_FALSE(outlineContains(unit, {1.5f, 0.5f}));
  Shape box;
  box.size = {2, 1};
  box.offset = {1, 0};
  const auto out = shapeOutline(box, Affine::trs({10, 0}, 0, {1, 1}));
  EXPECT_TRUE(outlineContains(out, {11.9f, 0.4f}));
  EXPECT_FALSE(outlineContains(out, {9.9f, 0}));
}

TEST(ContactCrowd, ExactlyThePairsWhoseOutlinesOverlapAreTold) {
  // Boxes turned and stretched under parents, edges meeting exactly, triangles, a star, and
  // boxes squashed flat: whatever the frame skips, it must not skip a touching pair.
  nlohmann::json objects = nlohmann::json::array();
  auto probe = [](nlohmann::json o) {
    o["components"] = nlohmann::json::array({{{"type", "Probe"}}});
    return o;
  };
  nlohmann::json turned = {{"name", "turned"}, {"rotation", 30}, {"scale", {1.5, 0.7, 1}},
                           {"children", nlohmann::json::array()}};
  for (int i = 0; i < 40; ++i) {
    const float x = static_cast<float>((i * 37) % 50) / 10.0f - 2.5f;
    const float y = static_cast<float>((i * 61) % 30) / 10.0f - 1.5f;
    const float w = 0.3f + static_cast<float>(i % 5) * 0.12f;
    nlohmann::json o = probe({{"name", std::string("b").append(std::to_string(i))}, {"position", {x, y, 0}},
                              {"rotation", (i * 17) % 90}, {"shape", {{"box", {w, i % 7 == 3 ? 0.0f : w}}}}});
    if (i % 3 == 0) turned["children"].push_back(o);
    else objects.push_back(o);
  }
  objects.push_back(turned);
  // Edge to edge along x, and corner to corner.
  objects.push_back(probe({{"name", "e0"}, {"position", {10, 0, 0}}, {"shape", {{"box", {1, 1}}}}}));
  objects.push_back(probe({{"name", "e1"}, {"position", {11, 0, 0}}, {"shape", {{"box", {1, 1}}}}}));
  objects.push_back(probe({{"name", "e2"}, {"position", {12, 1, 0}}, {"shape", {{"box", {1, 1}}}}}));
  objects.push_back(probe({{"name", "tri"}, {"position", {0.3, 0.2, 0}},
                           {"shape", {{"polygon", {{0, 0}, {1.2, 0}, {0, 0.9}}}}}}));
  objects.push_back(probe({{"name", "star"}, {"position", {-1, 0.5, 0}},
                           {"shape", {{"polygon", {{0, 1}, {0.59, -0.81}, {-0.95, 0.31}, {0.95, 0.31}, {-0.59, -0.81}}}}}}));
  TestEngine t;
  ASSERT_TRUE(t.loadJson(nlohmann::json{{"objects", objects}}.dump()));
  t.step();

  std::vector<Obj> shaped;
  for (const Obj& o : t.world().all())
    if (o.shape()) shaped.push_back(o);
  ASSERT_EQ(shaped.size(), 45u);
  size_t pairs = 0;
  for (const Obj& a : shaped) {
    std::vector<std::string> expected;
    for (const Obj& b : shaped)
      if (!(a == b) && outlinesOverlap(shapeOutline(*a.shape(), a.worldMatrix()), shapeOutline(*b.shape(), b.worldMatrix())))
        expected.push_back(b.name());
    std::vector<std::string> told = a.get<Probe>()->contacts;
    std::sort(expected.begin(), expected.end());
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, expected) << a.name();
    pairs += expected.size();
  }
  EXPECT_GT(pairs, 20u);  // the crowd really is crowded
  EXPECT_EQ(t.world().find("e1").get<Probe>()->contacts.size(), 2u);
}

namespace {
std::vector<std::string>& contactLog() {
  static std::vector<std::string> log;
  return log;
}
class ContactRecorder : public Component {
 public:
  static void describe(TypeBuilder<ContactRecorder>&) {}
  void onContact(Obj other) override { contactLog().push_back(object().name() + ">" + other.name()); }
};
}  // namespace

// A seeded field on the move: boxes of many sizes (some flat, so not boxed), boxes meeting
// edge to edge on a quarter grid, turned ones, triangles, and backdrops that span much of the
// field. Every frame, the calls must be those that testing every pair in scene order gives,
// in that order.
// With `far`, a few lie in a second crowd far off, so the grid's field is mostly empty cells.
static void contactField(bool far) {
  Engine engine;
  engine.setRenderEnabled(false);
  engine.registry().add<ContactRecorder>("ContactRecorder");
  World& w = engine.world();
  uint32_t seed = 777;
  auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  auto unit = [&] { return static_cast<float>(next() % 10000) / 10000.0f; };
  constexpr float kSide = 12;
  std::vector<Obj> objs;
  auto place = [&](Obj o, size_t i) {
    // Half on a quarter grid, where half-unit boxes meet exactly edge to edge.
    const float off = far && i % 40 == 3 ? 5000.0f : 0.0f;
    if (next() % 2) o.setPosition({off + std::floor(unit() * kSide * 4) / 4, off + std::floor(unit() * kSide * 4) / 4, 0});
    else o.setPosition({off + unit() * kSide, off + unit() * kSide, 0});
  };
  for (int i = 0; i < 400; ++i) {
    Obj o = w.create("s" + std::to_string(i));
    const uint32_t kind = next() % 10;
    if (kind == 0) o.addPolygonShape({{0, 0}, {0.4f + unit(), 0}, {0, 0.3f + unit()}});
    else if (kind == 1) o.addBoxShape({0.5f, 0});  // flat
    else if (kind <= 5) o.addBoxShape({0.5f, 0.5f});
    else o.addBoxShape({0.1f + unit() * 0.8f, 0.1f + unit() * 0.8f});
    if (kind == 6) o.setLocalRotation(unit() * 90);
    if (i % 150 == 7) o.addBoxShape({kSide * 0.7f, kSide * 0.4f});  // a backdrop
    place(o, objs.size());
    w.addComponent(o, std::make_unique<ContactRecorder>(), engine.registry().find("ContactRecorder"));
    objs.push_back(o);
  }

  std::set<std::pair<std::string, std::string>> before;
  size_t told = 0;
  for (int frame = 0; frame < 12; ++frame) {
    std::vector<std::string> expected;
    std::set<std::pair<std::string, std::string>> now;
    for (size_t i = 0; i < objs.size(); ++i)
      for (size_t j = i + 1; j < objs.size(); ++j) {
        const Obj a = objs[i], b = objs[j];
        if (!outlinesOverlap(shapeOutline(*a.shape(), a.worldMatrix()), shapeOutline(*b.shape(), b.worldMatrix())))
          continue;
        now.insert({a.name(), b.name()});
        if (before.count({a.name(), b.name()})) continue;
        expected.push_back(a.name() + ">" + b.name());
        expected.push_back(b.name() + ">" + a.name());
      }
    contactLog().clear();
    engine.frame(1.0 / 60, {});
    ASSERT_EQ(contactLog(), expected) << "frame " << frame;
    told += expected.size();
    before = now;
    for (size_t i = 0; i < objs.size(); i += 1 + next() % 3) place(objs[i], i);
  }
  EXPECT_GT(told, 1000u);  // crowded enough that every path is taken
}

TEST(ContactField, CallsAreThoseOfEveryPairInSceneOrder) {
  contactField(false);
  contactField(true);
}
