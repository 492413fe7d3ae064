#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>

#include "support/test_engine.h"

using namespace rt;
using testsupport::hookLog;
using testsupport::Probe;
using testsupport::TestEngine;

namespace {

bool logged(const std::string& line) {
  return std::find(hookLog().begin(), hookLog().end(), line) != hookLog().end();
}

const TypeInfo* probeType() {
  static const Registry registry = [] {
    Registry r;
    testsupport::registerFixtureTypes(r);
    return r;
  }();
  return registry.find("Probe");
}

Probe* addProbe(World& w, Obj o, const std::string& label) {
  auto* p = static_cast<Probe*>(w.addComponent(o, std::make_unique<Probe>(), probeType()));
  p->label = label;
  return p;
}

}  // namespace

TEST(WorldDestroy, IsDeferredToTheEndOfTheFrameAndTakesTweensAndDelayedCallsAlong) {
  TestEngine t;
  World& w = t.world();
  Obj doomed = w.create("doomed");
  Obj child = w.create("child", doomed);
  Probe* p = addProbe(w, doomed, "doomed");
  Probe* c = addProbe(w, child, "child");
  bool tweenDone = false;
  t.step();
  p->invoke("Ping", 0.5);
  c->invoke("Ping", 0.5);
  t->tweens().timer(child, 0.5).onComplete(c, [&] { tweenDone = true; });
  ASSERT_EQ(t->timeline().pendingCount(), 3u);
  const ComponentId pid = p->id();

  w.destroy(doomed);
  // Still there for the rest of the frame, so code running later in it meets no dangling object.
  EXPECT_TRUE(doomed.valid());
  EXPECT_TRUE(child.valid());
  t.step();
  EXPECT_FALSE(doomed.valid());
  EXPECT_FALSE(child.valid());
  EXPECT_EQ(w.component(pid), nullptr);
  EXPECT_EQ(t->timeline().pendingCount(), 0u);
  EXPECT_EQ(t->tweens().activeCount(), 0u);
  t.stepFor(1.0);
  EXPECT_FALSE(tweenDone);
  EXPECT_FALSE(logged("doomed:Ping"));
  EXPECT_FALSE(logged("child:Ping"));
  // Reads and writes on the stale handle are harmless.
  doomed.setActive(false);
  EXPECT_EQ(doomed.name(), "");
  EXPECT_EQ(doomed.get<Probe>(), nullptr);
}

TEST(WorldDestroy, StaleIdsStayStaleWhenTheSlotIsReused) {
  TestEngine t;
  World& w = t.world();
  Obj a = w.create("a");
  w.destroy(a);
  w.flushDestroyed();
  Obj b = w.create("b");
  EXPECT_EQ(a.id().index, b.id().index);  // the slot is reused...
  EXPECT_FALSE(a.valid());                // ...but the old handle does not see the new object
  EXPECT_TRUE(b.valid());
}

// Objects are built in place in shared blocks: an object's address holds while others come
// and go, and a reused place starts as a new object, with nothing left of its last tenant.
TEST(WorldDestroy, ObjectsKeepTheirPlaceAndAReusedPlaceStartsFresh) {
  TestEngine t;
  World& w = t.world();
  std::vector<Obj> objs;
  for (int i = 0; i < 700; ++i) objs.push_back(w.create("o" + std::to_string(i)));  // several blocks
  GameObject* first = w.get(objs[0].id());
  GameObject* last = w.get(objs.back().id());
  for (int i = 0; i < 700; i += 2) {
    GameObject* g = w.get(objs[i].id());
    g->tag = "Used";
    g->sprite = Sprite{};
    g->localPos = {1, 2, 3};
    w.create("child", objs[i]);
  }
  for (int i = 0; i < 700; ++i) w.create("more");
  EXPECT_EQ(w.get(objs[0].id()), first);
  EXPECT_EQ(w.get(objs.back().id()), last);
  EXPECT_EQ(w.objectCount(), 700u + 350u + 700u);

  for (int i = 0; i < 700; i += 2) w.destroy(objs[i]);
  w.flushDestroyed();
  EXPECT_EQ(w.objectCount(), 350u + 700u);
  EXPECT_EQ(w.get(objs.back().id()), last);
  for (int i = 0; i < 700; ++i) {
    Obj o = w.create("again");
    const GameObject* g = w.get(o.id());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->tag, "Untagged");
    EXPECT_FALSE(g->sprite.has_value());
    EXPECT_TRUE(g->children.empty());
    EXPECT_EQ(g->localPos.x, 0.0f);
    EXPECT_TRUE(g->parent.isNone());
    EXPECT_EQ(o.path(), "again");
  }
  for (int i = 0; i < 700; i += 2) EXPECT_FALSE(objs[i].valid());
  EXPECT_EQ(w.objectCount(), 350u + 700u + 700u);
  EXPECT_EQ(w.sceneOrder().size(), w.objectCount());
}

// A scene far past what any level holds: its later objects come from large chunks, and every
// object still has a place of its own that never moves.
TEST(WorldDestroy, AHugeSceneKeepsEveryObjectInItsOwnPlace) {
  TestEngine t;
  World& w = t.world();
  constexpr int kMany = 3 * 8192 + 300;  // past the one-by-one blocks, into a third chunk
  std::vector<Obj> objs;
  std::vector<GameObject*> places;
  for (int i = 0; i < kMany; ++i) {
    objs.push_back(w.create("o"));
    places.push_back(w.get(objs.back().id()));
    places.back()->localPos.x = static_cast<float>(i);
  }
  std::vector<uintptr_t> sorted;
  for (GameObject* g : places) sorted.push_back(reinterpret_cast<uintptr_t>(g));
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 1; i < sorted.size(); ++i) ASSERT_GE(sorted[i] - sorted[i - 1], sizeof(GameObject));
  for (int i = 0; i < kMany; i += 3) w.destroy(objs[i]);
  w.flushDestroyed();
  for (int i = 0; i < kMany / 3; ++i) w.create("again");
  for (int i = 0; i < kMany; ++i) {
    if (i % 3 == 0) continue;
    ASSERT_EQ(w.get(objs[i].id()), places[i]);
    ASSERT_EQ(places[i]->localPos.x, static_cast<float>(i));
  }
}

TEST(WorldRemoveComponent, GoneFromLookupsAtOnceAndItsDelayedCallsCancelled) {
  TestEngine t;
  World& w = t.world();
  Obj o = w.create("o");
  Probe* removed = addProbe(w, o, "removed");
  Probe* kept = addProbe(w, o, "kept");
  t.step();
  removed->invoke("Ping", 0.2);
  kept->invoke("Ping", 0.2);

  o.removeComponent(removed);
  EXPECT_EQ(o.get<Probe>(), kept);
  EXPECT_EQ(o.components().size(), 1u);
  EXPECT_EQ(w.component(removed->id()), nullptr);
  w.sendMessage(o, "Take", 3);
  EXPECT_EQ(kept->taken, 3);
  EXPECT_FALSE(logged("removed:Take 3"));

  t.stepFor(0.5);
  EXPECT_TRUE(o.valid());
  EXPECT_TRUE(logged("kept:Ping"));
  EXPECT_FALSE(logged("removed:Ping"));
}

TEST(WorldLookup, FindTakesTheFirstInDepthFirstOrderActiveOrNot) {
  TestEngine t;
  World& w = t.world();
  Obj a = w.create("a");
  Obj deep = w.create("x", a);
  Obj b = w.create("b");
  Obj later = w.create("x", b);
  w.create("y", deep);
  deep.setActive(false);
  a.setActive(false);
  EXPECT_EQ(w.find("x"), deep);
  EXPECT_EQ(w.findPath("b/x"), later);
  EXPECT_EQ(w.findPath("a/x/y").name(), "y");
  EXPECT_FALSE(w.findPath("a/y"));
  EXPECT_FALSE(w.find("nobody"));

  std::vector<std::string> order;
  for (const Obj& o : w.all()) order.push_back(o.path());
  EXPECT_EQ(order, (std::vector<std::string>{"a", "a/x", "a/x/y", "b", "b/x"}));
  EXPECT_FALSE(deep.activeInHierarchy());
  a.setActive(true);
  EXPECT_FALSE(w.handle(w.findPath("a/x/y").id()).activeInHierarchy());  // its parent is still off
}

TEST(WorldTransform, WorldPositionGoesThroughParentsBothWays) {
  TestEngine t;
  World& w = t.world();
  Obj parent = w.create("p");
  parent.setLocalPosition({2, 1, 0});
  parent.setLocalRotation(90);
  parent.setLocalScale({2, 2, 1});
  Obj kid = w.create("k", parent);
  kid.setLocalPosition({1, 0, 0});
  EXPECT_NEAR(kid.position().x, 2, 1e-5);
  EXPECT_NEAR(kid.position().y, 3, 1e-5);
  EXPECT_NEAR(kid.rotation(), 90, 1e-5);
  kid.setPosition({-1, -1, 0});
  EXPECT_NEAR(kid.position().x, -1, 1e-5);
  EXPECT_NEAR(kid.position().y, -1, 1e-5);
}

// A programmer's mistake: debug builds stop on it; release refuses it and keeps the tree.
TEST(WorldTransform, AParentInsideTheChildIsRefused) {
  TestEngine t;
  World& w = t.world();
  Obj top = w.create("top");
  Obj mid = w.create("mid", top);
  Obj leaf = w.create("leaf", mid);
  for (Obj newParent : {mid, leaf}) {
#ifdef NDEBUG
    w.setParent(top, newParent);
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(w.setParent(top, newParent), "cycle");
#endif
    EXPECT_FALSE(top.parent());
    EXPECT_EQ(leaf.path(), "top/mid/leaf");
  }
}

TEST(WorldInstantiate, CopiesTheTreeAndPointsInnerReferencesAtTheCopies) {
  TestEngine t;
  ASSERT_TRUE(t.loadJson(R"({"objects": [
    {"name": "outside"},
    {"name": "holder", "position": [3, 1, 0], "children": [
      {"name": "tpl", "position": [1, 0, 0], "sprite": {"image": "box"},
       "components": [{"type": "Probe", "fields": {"label": "tpl", "target": "holder/tpl/part",
                        "list": ["holder/tpl/part", "outside"], "count": 4}}],
       "children": [{"name": "part", "shape": {"box": [1, 1]}}]}]}]})"))
      << t.errors[0].text();
  World& w = t.world();
  Obj tpl = w.findPath("holder/tpl");
  t.step();
  hookLog().clear();

  Obj copy = w.instantiate(tpl);
  ASSERT_TRUE(copy.valid());
  EXPECT_FALSE(copy.parent());                     // at the top level...
  EXPECT_NEAR(copy.position().x, 4, 1e-5);         // ...where the original stands
  EXPECT_EQ(logged("tpl:create"), true);           // onCreate at once
  EXPECT_FALSE(logged("tpl:start"));
  Probe* orig = tpl.get<Probe>();
  Probe* dup = copy.get<Probe>();
  ASSERT_NE(dup, nullptr);
  ASSERT_NE(dup, orig);
  EXPECT_EQ(dup->count, 4);
  EXPECT_EQ(dup->target, copy.child(0));
  EXPECT_NE(dup->target, orig->target);
  ASSERT_EQ(dup->list.size(), 2u);
  EXPECT_EQ(dup->list[0], copy.child(0));
  EXPECT_EQ(dup->list[1], w.find("outside"));      // outside the copied tree: unchanged
  EXPECT_TRUE(copy.child(0).shape());
  t.step();
  EXPECT_TRUE(logged("tpl:start"));                // onStart before its first frame
  EXPECT_EQ(dup->updates, 1);
}

TEST(WorldClearScene, RemovesAllButWhatIsKeptAcrossLoads) {
  TestEngine t;
  World& w = t.world();
  Obj scene = w.create("scene");
  Obj music = w.create("music", scene);
  music.setLocalPosition({1, 0, 0});
  scene.setLocalPosition({2, 0, 0});
  Obj keptRoot = w.create("kept");
  w.create("kid", keptRoot);
  w.keepAcrossLoads(music);
  w.keepAcrossLoads(keptRoot);
  EXPECT_FALSE(music.parent());                    // kept objects live at the top level
  EXPECT_NEAR(music.position().x, 3, 1e-5);        // without moving
  w.clearScene();
  EXPECT_FALSE(scene.valid());
  EXPECT_TRUE(music.valid());
  EXPECT_TRUE(w.findPath("kept/kid"));
  EXPECT_EQ(w.objectCount(), 3u);
}

TEST(WorldLifecycle, EveryOnCreateComesBeforeAnyOnStartAndInactiveObjectsWait) {
  TestEngine t;
  ASSERT_TRUE(t.loadJson(R"({"objects": [
    {"name": "a", "components": [{"type": "Probe"}]},
    {"name": "b", "components": [{"type": "Probe"}], "children": [
      {"name": "c", "components": [{"type": "Probe"}]}]},
    {"name": "off", "active": false, "components": [{"type": "Probe"}]}]})"));
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"a:create", "b:create", "c:create", "off:create"}));
  t.step();
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"a:create", "b:create", "c:create", "off:create", "a:start",
                                                 "b:start", "c:start"}));
  Obj off = t.world().find("off");
  EXPECT_EQ(off.get<Probe>()->updates, 0);
  off.setActive(true);
  t.step();
  EXPECT_EQ(hookLog().back(), "off:start");
  EXPECT_EQ(off.get<Probe>()->updates, 1);
}

namespace {
// Counts updates where the count outlives the component.
class Counted : public Component {
 public:
  static void describe(TypeBuilder<Counted>&) {}
  void onUpdate() override { ++updates[object().name()]; }
  static inline std::map<std::string, int> updates;
};

// Destroys its target and removes a component of another object during its update.
class Killer : public Component {
 public:
  static void describe(TypeBuilder<Killer>&) {}
  void onUpdate() override {
    world().destroy(victim);
    if (Probe* p = other.get<Probe>()) world().removeComponent(p);
  }
  Obj victim, other;
};
}  // namespace

TEST(WorldLifecycle, ComponentsDestroyedOrRemovedEarlierInTheFrameGetNoUpdate) {
  TestEngine t;
  t->registry().add<Killer>("Killer");
  t->registry().add<Counted>("Counted");
  Counted::updates.clear();
  World& w = t.world();
  Obj killer = w.create("killer");
  Obj victim = w.create("victim");
  Obj other = w.create("other");
  auto* k = static_cast<Killer*>(w.addComponent(killer, std::make_unique<Killer>(), t->registry().find("Killer")));
  w.addComponent(victim, std::make_unique<Counted>(), t->registry().find("Counted"));
  Probe* removed = addProbe(w, other, "o");
  w.addComponent(other, std::make_unique<Counted>(), t->registry().find("Counted"));
  k->victim = victim;
  k->other = other;
  t.step();
  (void)removed;
  // The victim comes later in scene order: destroyed before its turn, it is skipped.
  EXPECT_EQ(Counted::updates["victim"], 0);
  // The removed probe is skipped; the other component of its object is not.
  EXPECT_EQ(Counted::updates["other"], 1);
  EXPECT_FALSE(victim.valid());
  EXPECT_TRUE(other.valid());
}

TEST(WorldCamera, TheMainCameraFollowsCreationReparentingAndDestruction) {
  TestEngine t;
  World& w = t.world();
  EXPECT_FALSE(w.mainCamera());
  const Obj plain = w.create("plain");
  w.get(plain.id())->camera = Camera{};
  EXPECT_EQ(w.mainCamera(), plain);  // no tag: the first object with a camera
  const Obj tagged = w.create("tagged");
  w.get(tagged.id())->tag = "MainCamera";
  EXPECT_EQ(w.mainCamera(), tagged);
  const Obj rig = w.create("rig");
  const Obj second = w.create("second", rig);
  w.get(second.id())->tag = "MainCamera";
  EXPECT_EQ(w.mainCamera(), tagged);
  w.setParent(tagged, rig);  // now after `second` in scene order
  EXPECT_EQ(w.mainCamera(), second);
  w.destroy(second);  // marked: no longer the camera, before the frame ends
  EXPECT_EQ(w.mainCamera(), tagged);
  w.destroy(rig);
  EXPECT_EQ(w.mainCamera(), plain);
  w.flushDestroyed();
  EXPECT_EQ(w.mainCamera(), plain);
  EXPECT_EQ(w.all().size(), 1u);
}

// The lists of the objects holding components or parts, which the per-frame passes walk in
// place of every object.
namespace {
std::vector<std::string> namesHolding(World& w, World::Holding what) {
  std::vector<std::string> out;
  for (ObjectId id : w.holding(what))
    if (w.get(id)) out.push_back(w.handle(id).name());
  return out;
}

// Logs its object's name at its update, then runs what the test gave it for that frame.
struct Turn : Component {
  static void describe(TypeBuilder<Turn>&) {}
  void onUpdate() override {
    hookLog().push_back(object().name());
    if (action) action();
  }
  std::function<void()> action;
};
}  // namespace

TEST(WorldHolding, ListsFollowTheTreeAndPartsHoweverTheyAreGiven) {
  TestEngine t;
  World& w = t.world();
  using H = World::Holding;
  const Obj a = w.create("a"), b = w.create("b"), c = w.create("c", a);
  for (H h : {H::Components, H::Shape, H::Animator, H::Particles, H::Audio}) EXPECT_TRUE(w.holding(h).empty());
  // Given straight into the object after the lists were made, with the tree unchanged.
  w.get(b.id())->shape = Shape{};
  c.addBoxShape({1, 1});
  w.get(a.id())->animator = Animator{};
  w.get(c.id())->particles.emplace();
  Part<AudioSource> audio{AudioSource{}};
  w.get(b.id())->audio = std::move(audio);
  addProbe(w, b, "b");
  EXPECT_EQ(namesHolding(w, H::Shape), (std::vector<std::string>{"c", "b"}));  // scene order: a, c, b
  EXPECT_EQ(namesHolding(w, H::Animator), std::vector<std::string>{"a"});
  EXPECT_EQ(namesHolding(w, H::Particles), std::vector<std::string>{"c"});
  EXPECT_EQ(namesHolding(w, H::Audio), std::vector<std::string>{"b"});
  EXPECT_EQ(namesHolding(w, H::Components), std::vector<std::string>{"b"});
  // Reparenting reorders them; a copy is listed with its original.
  w.setParent(c, {});
  EXPECT_EQ(namesHolding(w, H::Shape), (std::vector<std::string>{"b", "c"}));
  w.instantiate(c);
  EXPECT_EQ(namesHolding(w, H::Particles), (std::vector<std::string>{"c", "c"}));
  // A removed component and a destroyed object leave them.
  w.removeComponent(b.get<Probe>());
  EXPECT_TRUE(w.holding(H::Components).empty());
  w.destroy(c);
  w.flushDestroyed();
  EXPECT_EQ(namesHolding(w, H::Shape), (std::vector<std::string>{"b", "c"}));  // the copy stays
}

// The update walk reads only the objects holding components, but must give exactly what a walk
// over every active object at the start of the updates gives: scene order, an object switched
// off before its turn skipped, and what gains components or appears during the updates left
// to the next frame.
TEST(WorldHolding, UpdatesGoInSceneOrderToWhatIsActiveWhenTheUpdatesBegin) {
  TestEngine t;
  t->registry().add<Turn>("Turn");
  World& w = t.world();
  auto give = [&](Obj o) {
    return static_cast<Turn*>(w.addComponent(o, std::make_unique<Turn>(), t->registry().find("Turn")));
  };
  const Obj a = w.create("a"), kid = w.create("kid", a), b = w.create("b"), c = w.create("c");
  Turn* first = give(a);
  give(kid);
  give(c);
  auto frame = [&](std::function<void()> action) {
    first->action = std::move(action);
    hookLog().clear();
    t.step();
    return hookLog();
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(frame(nullptr), (V{"a", "kid", "c"}));
  // Switched off before its turn; a component given and an object made during the updates.
  EXPECT_EQ(frame([&] {
              kid.setActive(false);
              give(b);
              give(w.create("d"));
            }),
            (V{"a", "c"}));
  // Switched on again during the updates: it was off when they began.
  EXPECT_EQ(frame([&] { kid.setActive(true); }), (V{"a", "b", "c", "d"}));
  EXPECT_EQ(frame(nullptr), (V{"a", "kid", "b", "c", "d"}));
  // A parent off takes its child along; moving the child out brings it back, in its new place.
  a.setActive(false);
  EXPECT_EQ(frame(nullptr), (V{"b", "c", "d"}));
  w.setParent(kid, {});
  EXPECT_EQ(frame(nullptr), (V{"b", "c", "d", "kid"}));
  // Destroyed during the updates, before its turn.
  first->action = nullptr;
  a.setActive(true);
  EXPECT_EQ(frame([&] { w.destroy(c); }), (V{"a", "b", "d", "kid"}));
}

// A shape given straight into an object after the first frame collides and takes the pointer
// from the next one, and a shape under a switched-off parent does neither.
TEST(WorldHolding, AShapeGivenAfterTheFirstFrameCollidesAndAnswersThePointer) {
  TestEngine t;
  World& w = t.world();
  const Obj camera = w.create("Main Camera");
  w.get(camera.id())->tag = "MainCamera";
  w.get(camera.id())->camera = Camera{};
  const Obj rig = w.create("rig");
  const Obj a = w.create("a", rig), b = w.create("b");
  addProbe(w, a, "a");
  w.addComponent(b, std::make_unique<testsupport::PointerProbe>(), t->registry().find("PointerProbe"));
  w.get(a.id())->shape = Shape{};
  rig.setActive(false);
  t.step();
  hookLog().clear();
  w.get(b.id())->shape = Shape{};
  t.moveTo({960, 540});  // the world's origin, under the default camera
  EXPECT_EQ(hookLog(), std::vector<std::string>{"b:enter"});
  rig.setActive(true);
  hookLog().clear();
  t.step();
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"a:start", "a:contact b", "b:contact a"}));
}
