/*
 * Runs a whole engine through the TestEngine helper and checks what comes out: screen mapping,
 * scene loads, the build list, clocks, draw order, traced object calls and start passes. Most
 * tests load a fixture scene by build index or an inline JSON scene, step some frames, then read
 * the render list, the world or the trace events of one kind. loadSceneNow acts at once while
 * loadScene waits for the end of a frame, so the order of loads, steps and checks matters. A
 * handle or component pointer taken from one scene must not be used after the next has loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace fs = std::filesystem;

using namespace rt;
using testsupport::hookLog;
using testsupport::TestEngine;

TEST(EngineScreen, ScreenToWorldAndBackThroughTheMainCamera) {
  TestEngine t;
  ASSERT_TRUE(t.loadJson(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [2, -1, -10], "camera": {"size": 5.4}}]})"));
  // Camera size is half the view height: 5.4 units for 540 pixels, or 100 pixels a unit, which
  // makes the half width 9.6 units. The top-left corner is therefore (2 - 9.6, -1 + 5.4) = (-7.6,
  // 4.4).
  struct Case { Vec2 screen, world; };
  const Case cases[] = {{{960, 540}, {2, -1}},            // centre
                        {{0, 0}, {2 - 9.6f, -1 + 5.4f}},  // top-left; y down on screen, up in the world
                        {{1920, 1080}, {2 + 9.6f, -1 - 5.4f}}};
  for (const Case& c : cases) {
    const Vec2 w = t->screenToWorld(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-4);
    EXPECT_NEAR(w.y, c.world.y, 1e-4);
    const Vec2 back = t->worldToScreen(w);
    EXPECT_NEAR(back.x, c.screen.x, 1e-3);
    EXPECT_NEAR(back.y, c.screen.y, 1e-3);
  }
}

TEST(EngineScenes, ALoadAskedForInAFrameHappensAtItsEndAndIsTraced) {
  TestEngine t;
  ASSERT_TRUE(t->loadSceneNow(0));
  EXPECT_EQ(t->activeScene(), 0);
  Obj cam = t.world().find("Main Camera");
  // This only files the request. The camera of scene 0 stays valid until the step below, whose end
  // swaps the scenes and turns the old handle stale.
  t->loadScene(1);
  EXPECT_TRUE(cam.valid());
  t.step();
  EXPECT_FALSE(cam.valid());
  EXPECT_EQ(t->activeScene(), 1);
  EXPECT_TRUE(t.world().find("Thing"));
  const auto scenes = t.events("scene");
  // One event comes from loadSceneNow and one from the deferred load, so index 1 in the list is
  // the second scene.
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1]["index"], 1);
  EXPECT_FALSE(t->quitRequested());
}

// The first picture of each scene tells the back ends which scene the list now shows and what
// art it may draw, so they can let go of the rest. Until then the list is the last scene's
// picture, and says so; a scene that fails to load changes nothing.
TEST(EngineScenes, EachScenesFirstPictureCarriesItsImageSet) {
  TestEngine t;
  ASSERT_TRUE(t->loadSceneNow(1));
  t.step();
  const uint64_t first = t->renderList().scene;
  // The set holds image indices from the catalog, not names; "box" is the one image scene 1 may
  // draw.
  EXPECT_EQ(t->renderList().sceneImages, std::vector<int>{t->assets().image("box")->index});
  t->loadScene(0);
  t.step();  // loads; the picture stays the last scene's
  EXPECT_EQ(t->renderList().scene, first);
  EXPECT_FALSE(t->renderList().sceneImages.empty());
  t.step();
  // The number goes up with the new scene's first picture, one frame after the load itself.
  EXPECT_EQ(t->renderList().scene, first + 1);
  EXPECT_TRUE(t->renderList().sceneImages.empty());
  // A failed load must not advance the number, or the back ends would let go of art that the
  // picture still uses.
  EXPECT_FALSE(t->loadSceneNow(5));
  t.step();
  EXPECT_EQ(t->renderList().scene, first + 1);
}

TEST(EngineScenes, ABadSceneKeepsItsErrorsAndAsksToQuit) {
  struct Case { int index; const char* says; };
  // Index 5 is in the build list but its file cannot be opened; index 9 is not in the list at all.
  // The two fail at different stages and must end the same way.
  const Case cases[] = {{5, "cannot open"}, {9, "no scene has build index 9"}};
  for (const Case& c : cases) {
    TestEngine t;
    std::vector<LoadError> errors;
    EXPECT_FALSE(t->loadSceneNow(c.index, &errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].text().find(c.says), std::string::npos) << errors[0].text();
    // The errors go both to the caller's vector and to the engine, which keeps them for code that
    // did not pass one, as with a deferred load.
    EXPECT_EQ(t->lastLoadErrors().size(), errors.size());
    EXPECT_TRUE(t->quitRequested());
    EXPECT_TRUE(t.events("scene").empty());
  }
}

TEST(EngineScenes, ASceneFileThatTurnsIntoAFolderMidRunIsAnErrorNotACrash) {
  testsupport::TempDir dir("engine_test");
  const fs::path assets = dir / "assets";
  // Works on a copy, because the test goes on to delete a scene file and must leave the shared
  // fixture alone.
  fs::copy(testsupport::fixtureAssetDir(), assets, fs::copy_options::recursive);
  TestEngine t(assets.string());
  ASSERT_TRUE(t->loadSceneNow(0));
  // The engine has already started and loaded scene 0 from this folder, so the swap gets past the
  // build list check and only the load of scene 1 can notice it.
  fs::remove(assets / "scenes" / "second.json");
  fs::create_directory(assets / "scenes" / "second.json");
  t->loadScene(1);
  t.step();
  EXPECT_TRUE(t->quitRequested());
  ASSERT_FALSE(t->lastLoadErrors().empty());
  EXPECT_NE(t->lastLoadErrors()[0].text().find("is a folder"), std::string::npos) << t->lastLoadErrors()[0].text();
}

TEST(AssetCatalog, TheBuildListMustMapIndicesToSceneFiles) {
  struct Case { const char* what; const char* build; const char* says; };
  // A null "says" marks the row that must be accepted; the others give a piece of the expected
  // error. Indices have to be plain digits that fit, so a sign, a space or 99999999999, which is
  // beyond 32 bits, is refused.
  const Case cases[] = {
      {"good", R"({"0": "empty.json", "7": "second.json"})", nullptr},
      {"not an object", R"(["empty.json"])", "not a JSON object"},
      {"bad JSON", R"({"0": )", "not a JSON object"},
      {"negative index", R"({"-1": "empty.json"})", "entry '-1'"},
      {"signed index", R"({"+1": "empty.json"})", "entry '+1'"},
      {"index with a space", R"({" 1": "empty.json"})", "entry ' 1'"},
      {"index past any build", R"({"99999999999": "empty.json"})", "entry '99999999999'"},
      {"number for a file", R"({"0": 3})", "entry '0'"},
      {"empty file name", R"({"0": ""})", "names ''"},
      {"the scenes folder itself", R"({"0": "."})", "names '.'"},
      {"the folder above", R"({"0": ".."})", "names '..'"},
      {"a folder", R"({"0": "sub"})", "names 'sub'"},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir("assets_test");
    // "sub" really exists, so its row fails for being a folder and not for being absent. No scene
    // files are made, yet the good row passes: the scan does not require the listed files to
    // exist.
    fs::create_directories(dir / "scenes" / "sub");
    std::ofstream(dir / "scenes" / "build.json") << c.build;
    AssetCatalog cat;
    std::string error;
    EXPECT_EQ(cat.scan(dir.str(), error), c.says == nullptr) << c.what << ": " << error;
    if (c.says) {
      EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
  }
  // The build list itself must be a file.
  testsupport::TempDir dir("assets_test");
  fs::create_directories(dir / "scenes" / "build.json");
  AssetCatalog cat;
  std::string error;
  EXPECT_FALSE(cat.scan(dir.str(), error));
  EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

TEST(EngineClock, ASceneStartedByADelayedCallIsStampedAfterTheCall) {
  TestEngine t;
  ASSERT_TRUE(t->loadSceneNow(1));
  t.step();
  auto* probe = t.world().find("Thing").get<testsupport::Probe>();
  probe->count = 0;
  probe->invoke("Load", 0.105);  // inside a frame, not at its start
  t.stepFor(0.3);
  const auto scenes = t.events("scene");
  const auto calls = t.events("call");
  ASSERT_EQ(scenes.size(), 2u);
  ASSERT_FALSE(calls.empty());
  // The scene starts after the call that asked for it, so its stamp may equal the call's but not
  // come before it.
  EXPECT_GE(scenes[1]["t"].get<double>(), calls.back()["t"].get<double>());
  double last = 0;
  for (const auto& l : t->trace().lines()) {
    EXPECT_GE(l["t"].get<double>(), last) << l.dump();
    last = l["t"].get<double>();
  }
}

TEST(EngineClock, TraceStaysMonotonicAndTimedEventsCarryTheirOwnInstant) {
  TestEngine t;
  ASSERT_TRUE(t->loadSceneNow(1));
  t.step();
  Obj thing = t.world().find("Thing");
  // A delayed call at 0.1 s of game time at half speed lands 0.2 s of real time later.
  t->setTimeScale(0.5f);
  // Trace stamps follow unscaled time, so the starting point is taken from that clock and not from
  // game time.
  const double start = t->unscaledTime();
  thing.get<testsupport::Probe>()->invoke("Ping", 0.1);
  t.stepFor(0.5);
  const auto calls = t.events("call");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NEAR(calls[0]["t"].get<double>(), start + 0.2, 0.002);
  // Stamps may repeat but never go back, even with timed calls that land between two frame starts.
  double last = 0;
  for (const auto& l : t->trace().lines()) {
    EXPECT_GE(l["t"].get<double>(), last) << l.dump();
    last = l["t"].get<double>();
  }
  EXPECT_EQ(t.events("timescale").back()["v"], 0.5);
}

TEST(EngineClock, TimeScaleZeroFreezesGameTimeButNotFrames) {
  TestEngine t;
  ASSERT_TRUE(t->loadSceneNow(1));
  t.step();
  auto* probe = t.world().find("Thing").get<testsupport::Probe>();
  const double g = t->gameTime();
  t->setTimeScale(0);
  t.step(10);
  EXPECT_EQ(t->gameTime(), g);
  // One update from the first step plus ten while frozen: a time scale of 0 stops the game clock,
  // but components still update each frame.
  EXPECT_EQ(probe->updates, 11);
  EXPECT_NEAR(t->unscaledTime(), 11 * TestEngine::kDt, 1e-9);
}

TEST(EngineRender, WorldSortsByLayerThenOrderThenSceneOrderAndUiDimsDisabledButtons) {
  TestEngine t;
  ASSERT_TRUE(t.loadJson(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [1, 2, 0],
     "camera": {"size": 4, "background": [0.1, 0.2, 0.3, 1]}},
    {"name": "dragged", "sprite": {"image": "box", "layer": "drag"}},
    {"name": "second", "sprite": {"image": "box", "order": 2}},
    {"name": "lowercase", "sprite": {"image": "wide", "layer": "default", "order": 2}},
    {"name": "back", "sprite": {"image": "box", "layer": "Background", "order": 9}},
    {"name": "hidden", "active": false, "sprite": {"image": "box"}},
    {"name": "blank", "sprite": {"image": ""}},
    {"name": "flipped", "position": [3, 0, 0], "scale": 2, "sprite": {"image": "wide", "order": 3, "flipX": true}},
    {"name": "off", "position": [0, 100, 0], "ui": {"size": [200, 80], "image": "btn", "button": {"interactable": false}}}]})"));
  t.step();
  const RenderList& r = t->renderList();
  EXPECT_EQ(r.cameraPos, (Vec2{1, 2}));
  EXPECT_EQ(r.cameraSize, 4);
  EXPECT_EQ(r.clear, (Color{0.1f, 0.2f, 0.3f, 1}));
  const int box = t->assets().image("box")->index, wide = t->assets().image("wide")->index;
  // Seven sprites are declared, but the inactive "hidden" and the imageless "blank" are left out.
  // "back" comes first despite its order 9, because the layer outranks the order.
  ASSERT_EQ(r.world.size(), 5u);
  // back, second, lowercase (same layer and order as second, later in the scene), flipped, dragged
  const int images[] = {box, box, wide, wide, box};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.world[i].image, images[i]) << i;
  EXPECT_NEAR(r.world[1].xf.a, 1.0f, 1e-6);   // 160 pixels at 160 pixels a unit
  EXPECT_NEAR(r.world[3].xf.a, -4.0f, 1e-6);  // 320 px = 2 units, scaled 2, mirrored
  // flipX mirrors the x axis alone, so the vertical scale stays positive.
  EXPECT_NEAR(r.world[3].xf.d, 1.0f, 1e-6);
  EXPECT_NEAR(r.world[3].xf.tx, 3.0f, 1e-6);
  ASSERT_EQ(r.ui.size(), 1u);
  // Dimming multiplies the colour by 0.6 and leaves alpha alone, so a disabled button looks darker
  // but not see-through.
  EXPECT_NEAR(r.ui[0].color.r, 0.6f, 1e-6);
  EXPECT_NEAR(r.ui[0].color.a, 1.0f, 1e-6);
  EXPECT_NEAR(r.ui[0].xf.ty, 100.0f, 1e-6);
  EXPECT_NEAR(r.ui[0].xf.a, 200.0f, 1e-6);
}

TEST(EngineObjects, TracedVerbsSaySoOnlyWhenSomethingChanges) {
  TestEngine t;
  ASSERT_TRUE(t.loadJson(R"({"objects": [
    {"name": "loop", "audio": {"clip": "music", "loop": true, "playOnAwake": true, "channel": "loop"}},
    {"name": "quiet", "audio": {"clip": "click"}},
    {"name": "pic", "sprite": {"image": "box"}}]})"));
  World& w = t.world();
  Obj loop = w.find("loop");
  // Played on awake: playing, with a Play command for the mixer.
  ASSERT_EQ(loop.audio()->pending.size(), 1u);
  EXPECT_TRUE(loop.audio()->playing);
  loop.audioStop();
  EXPECT_EQ(loop.audio()->clip, "");
  // By now the clip is empty, so the one-shot has to name its own. It is traced because this
  // source has a channel label.
  loop.audioPlayOneShot("click");
  loop.setAudioVolume(0.5f);
  w.find("quiet").audioPlay();  // no channel label: not traced
  Obj pic = w.find("pic");
  pic.setActive(true);          // no change: not traced
  pic.setActive(false);
  pic.setSprite("wide");
  const auto sounds = t.events("sound");
  // Play on awake, stop and the one-shot make three; the unlabelled "quiet" adds none.
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_EQ(sounds[0]["op"], "play");
  EXPECT_EQ(sounds[1]["op"], "stop");
  // The stop clears the source's clip, so the event must carry the name it had before that.
  EXPECT_EQ(sounds[1]["clip"], "music");  // what was playing
  EXPECT_EQ(sounds[2]["clip"], "click");
  EXPECT_EQ(t.events("volume").at(0)["v"], 0.5);
  ASSERT_EQ(t.events("active").size(), 1u);
  EXPECT_EQ(t.events("active")[0]["v"], false);
  EXPECT_EQ(t.events("sprite").at(0)["sprite"], "wide");
  t.step();
  EXPECT_TRUE(loop.audio()->pending.empty());  // spent at the end of the frame
}

TEST(EngineRender, ManyOrdersFewOrdersAndChangedLayersAndImagesAllDrawInOrder) {
  // Each sprite is told apart by its red; orders run negative and positive.
  nlohmann::json objects = nlohmann::json::array();
  const char* layers[] = {"Front", "Default", "Background", "nosuchlayer", "table"};
  // 37 and 70 share no factor, so the first 70 sprites get 70 different orders from -35 to 34.
  // Sprite i + 70 repeats both the order and the layer of sprite i, which gives 30 ties that only
  // scene order can settle.
  for (int i = 0; i < 100; ++i)
    objects.push_back({{"name", std::string("s").append(std::to_string(i))},
                       {"sprite", {{"image", i % 2 ? "box" : "wide"}, {"layer", layers[i % 5]},
                                   {"order", (i * 37) % 70 - 35}, {"color", {i / 100.0, 0, 0, 1}}}}});
  TestEngine t;
  ASSERT_TRUE(t.loadJson(nlohmann::json{{"objects", objects}}.dump()));
  auto check = [&](const char* when) {
    t.step();
    // The scene holds nothing but sprites, so each object can be asked for one and the draw list
    // must be just as long.
    std::vector<Obj> sprites = t.world().all();
    // This is the reference order. The sort has to be stable, because sprites equal in layer and
    // order must stay in scene order. Ranks come from the engine's own layerRank, so the test
    // covers the sorting and not the ranks.
    std::stable_sort(sprites.begin(), sprites.end(), [](const Obj& a, const Obj& b) {
      const int la = layerRank(a.sprite()->layer), lb = layerRank(b.sprite()->layer);
      return la != lb ? la < lb : a.sprite()->order < b.sprite()->order;
    });
    const RenderList& r = t->renderList();
    ASSERT_EQ(r.world.size(), sprites.size()) << when;
    for (size_t i = 0; i < sprites.size(); ++i) {
      EXPECT_EQ(r.world[i].color.r, sprites[i].sprite()->color.r) << when << " " << i;
      EXPECT_EQ(r.world[i].image, t->assets().image(sprites[i].sprite()->image)->index) << when << " " << i;
    }
  };
  check("seventy orders");
  // Every third sprite moves to the next layer name and swaps its image; sprite 3 goes from
  // "nosuchlayer" to "table" and from "box" to "wide". They have been drawn once already, so
  // nothing remembered from that picture may survive the change.
  for (int i = 0; i < 100; i += 3) {
    const Obj o = t.world().find(std::string("s").append(std::to_string(i)));
    o.setSpriteLayer(layers[(i + 1) % 5]);
    o.setSprite(i % 2 ? "wide" : "box");
  }
  check("layers and images changed");
  // Orders shrink to -2 through 1, giving many ties. They are written straight into the sprite
  // without a setter, so the renderer has to notice the new values by itself.
  for (int i = 0; i < 100; ++i) t.world().find(std::string("s").append(std::to_string(i))).sprite()->order = i % 4 - 2;
  check("four orders");
}

namespace {
// Switches the next object of a chain on as it starts, so each start needs one more pass.
class Relay : public Component {
 public:
  static void describe(TypeBuilder<Relay>&) {}
  // The last relay's next is an empty handle, so its call switches nothing on and the chain ends
  // there.
  void onStart() override { next.setActive(true); }
  Obj next;
};

// A chain of `length` objects: the first active, each relay switching on the next.
void buildRelayChain(World& w, int length) {
  Relay* prev = nullptr;
  for (int i = 0; i < length; ++i) {
    Obj o = w.create("relay" + std::to_string(i));
    o.setActive(i == 0);
    // Relay is not in the registry, so no type entry is passed. A relay on an inactive object does
    // not start until the one before it switches that object on.
    auto* r = static_cast<Relay*>(w.addComponent(o, std::make_unique<Relay>(), nullptr));
    if (prev) prev->next = o;
    prev = r;
  }
}
}  // namespace

// Starts run in passes, as many as it takes up to 64; a chain that needs more is a programmer's
// mistake: debug builds stop on it, release starts the rest a frame later.
TEST(EngineStart, StartsThatSwitchOnMoreRunInTheSameFrameUpTo64Passes) {
  {
    TestEngine t;
    // Each pass starts one relay, so relay0 starts in pass 1 and relay63 in pass 64, the last one
    // allowed.
    buildRelayChain(t.world(), 64);
    t.step();
    EXPECT_TRUE(t.world().find("relay63").activeSelf());
    EXPECT_TRUE(t.world().started(t.world().find("relay63").get<Relay>()->id()));
  }
  TestEngine t;
  // relay64 would need pass 65. In release it is switched on in the first frame but starts only in
  // the second.
  buildRelayChain(t.world(), 66);
#ifdef NDEBUG
  t.step();
  EXPECT_FALSE(t.world().started(t.world().find("relay64").get<Relay>()->id()));
  t.step();
  EXPECT_TRUE(t.world().started(t.world().find("relay64").get<Relay>()->id()));
#else
  // The threadsafe style runs the test again in a fresh process for the death check, instead of
  // carrying on from a fork of this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(t.step(), "64 passes");
#endif
}
