#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

using namespace rt;

namespace {
std::vector<std::string>& gridLog() {
  static std::vector<std::string> log;
  return log;
}
class GridRecorder : public Component {
 public:
  static void describe(TypeBuilder<GridRecorder>&) {}
  void onContact(Obj other) override { gridLog().push_back(object().name() + ">" + other.name()); }
};

struct Rng {
  uint32_t seed;
  uint32_t next() { return (seed = seed * 1664525u + 1013904223u) >> 8; }
  float unit() { return static_cast<float>(next() % 10000) / 10000.0f; }
};

// What a scene's objects are: made once, then moved between frames.
struct FieldCase {
  const char* what;
  std::function<void(Obj, size_t, Rng&)> make;   // shape and first place of object i
  std::function<void(Obj, size_t, Rng&)> move;   // a new place, between frames
};

// Every frame, the calls must be those that testing every pair in scene order gives, in that
// order. Returns how many calls there were.
size_t checkAgainstEveryPair(const FieldCase& c, int count) {
  Engine engine;
  engine.setRenderEnabled(false);
  engine.registry().add<GridRecorder>("GridRecorder");
  World& w = engine.world();
  Rng rng{1234};
  std::vector<Obj> objs;
  for (int i = 0; i < count; ++i) {
    Obj o = w.create("s" + std::to_string(i));
    c.make(o, objs.size(), rng);
    w.addComponent(o, std::make_unique<GridRecorder>(), engine.registry().find("GridRecorder"));
    objs.push_back(o);
  }
  std::set<std::pair<size_t, size_t>> before;
  size_t told = 0;
  for (int frame = 0; frame < 6; ++frame) {
    std::vector<std::string> expected;
    std::set<std::pair<size_t, size_t>> now;
    for (size_t i = 0; i < objs.size(); ++i)
      for (size_t j = i + 1; j < objs.size(); ++j) {
        const Obj a = objs[i], b = objs[j];
        if (!outlinesOverlap(shapeOutline(*a.shape(), a.worldMatrix()), shapeOutline(*b.shape(), b.worldMatrix())))
          continue;
        now.insert({i, j});
        if (before.count({i, j})) continue;
        expected.push_back(a.name() + ">" + b.name());
        expected.push_back(b.name() + ">" + a.name());
      }
    gridLog().clear();
    engine.frame(1.0 / 60, {});
    EXPECT_EQ(gridLog(), expected) << c.what << ", frame " << frame;
    if (gridLog() != expected) break;
    told += expected.size();
    before = now;
    for (size_t i = 0; i < objs.size(); i += 1 + rng.next() % 3) c.move(objs[i], i, rng);
  }
  return told;
}

// Small boxes with a few long bars among them that reach several cells: bars crossing bars
// whose low corners lie far apart on both axes, bars over small boxes, small boxes meeting
// edge to edge on a grid as fine as the cells, and boxes along the field's last row and column.
TEST(ContactGrid, EveryPairIsFoundWhateverEachBodyReaches) {
  constexpr float kSide = 10;
  auto spot = [](Obj o, Rng& r, float step) {
    if (step > 0) o.setPosition({std::floor(r.unit() * kSide / step) * step, std::floor(r.unit() * kSide / step) * step, 0});
    else o.setPosition({r.unit() * kSide, r.unit() * kSide, 0});
  };
  const FieldCase cases[] = {
      {"bars among small boxes",
       [&](Obj o, size_t i, Rng& r) {
         if (i % 25 == 0) o.addBoxShape({3 + r.unit() * 2, 0.1f});  // across
         else if (i % 25 == 1) o.addBoxShape({0.1f, 3 + r.unit() * 2});  // along
         else if (i % 25 == 2) o.addBoxShape({0.8f, 0.8f});  // two or three cells
         else o.addBoxShape({0.2f + r.unit() * 0.1f, 0.2f + r.unit() * 0.1f});
         spot(o, r, 0);
       },
       [&](Obj o, size_t, Rng& r) { spot(o, r, 0); }},
      {"edge to edge on a fine grid",
       [&](Obj o, size_t i, Rng& r) {
         o.addBoxShape(i % 9 == 0 ? Vec2{1.0f, 0.25f} : Vec2{0.25f, 0.25f});
         spot(o, r, 0.25f);
       },
       [&](Obj o, size_t, Rng& r) { spot(o, r, 0.25f); }},
      {"bars crossing bars",
       [&](Obj o, size_t i, Rng& r) {
         if (i % 2) o.addBoxShape({0.05f, 2 + r.unit() * 4});
         else o.addBoxShape({2 + r.unit() * 4, 0.05f});
         o.setLocalRotation(i % 5 == 0 ? r.unit() * 30 : 0);
         spot(o, r, 0);
       },
       [&](Obj o, size_t, Rng& r) { spot(o, r, 0); }},
      // Corners on a lattice, so edges and corners meet exactly; some repeated (an edge of no
      // length), some in a line, some crossed (a bow tie): the exact test must say what the
      // shapes' own test says of every pair of four corners, proper boxes or not.
      {"four corners of every kind",
       [&](Obj o, size_t i, Rng& r) {
         auto corner = [&r] { return Vec2{static_cast<float>(r.next() % 5) * 0.25f, static_cast<float>(r.next() % 5) * 0.25f}; };
         if (i % 3 == 0) o.addBoxShape({0.5f, 0.5f});
         else if (i % 3 == 1) o.addPolygonShape({corner(), corner(), corner(), corner()});
         else {
           const Vec2 c = corner();
           o.addPolygonShape({c, {c.x + 0.5f, c.y}, {c.x + 0.5f, c.y + 0.25f}, {c.x, c.y + 0.25f}});
         }
         if (i % 7 == 0) o.setLocalRotation(90);
         spot(o, r, 0.25f);
       },
       [&](Obj o, size_t, Rng& r) { spot(o, r, 0.25f); }},
      // So far out and so big that the projections overflow to infinities and their sums to
      // NaN, each with a corner repeated (an axis of no length), so no box rules a pair out:
      // the exact test must still say what the shapes' own test says.
      {"where the sums overflow",
       [&](Obj o, size_t i, Rng& r) {
         const float s = (1 + r.unit() * 3) * 1e19f;
         o.addPolygonShape({{0, 0}, {0, 0}, {s, 0}, {s * r.unit(), s}});
         if (i % 4 == 0) o.setLocalRotation(r.unit() * 90);
         o.setPosition({r.unit() * 2e20f, r.unit() * 2e20f, 0});
       },
       [&](Obj o, size_t, Rng& r) { o.setPosition({r.unit() * 2e20f, r.unit() * 2e20f, 0}); }},
      {"two crowds far apart, so most cells are empty",
       [&](Obj o, size_t i, Rng& r) {
         o.addBoxShape(i % 11 == 0 ? Vec2{2.5f, 0.1f} : Vec2{0.3f, 0.3f});
         spot(o, r, i % 4 == 0 ? 0.25f : 0);
         if (i % 3 == 0) o.setPosition(o.position() + Vec3{4000, -3000, 0});
       },
       [&](Obj o, size_t i, Rng& r) {
         spot(o, r, 0);
         if (i % 3 == 0) o.setPosition(o.position() + Vec3{4000, -3000, 0});
       }},
  };
  for (const FieldCase& c : cases) EXPECT_GT(checkAgainstEveryPair(c, 300), 100u) << c.what;
}

}  // namespace
