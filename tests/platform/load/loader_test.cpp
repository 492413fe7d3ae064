/*
 * Loads small scenes, written as raw strings or read from paths, and checks the two ways a load
 * can end. A refused scene must report its faults as LoadError records and leave the world without
 * objects, so checking has to finish before building starts. An accepted scene must have its
 * parts, references and button wiring in place as soon as the load returns, with no step of the
 * engine in between. The log from hookLog shows whether component hooks ran, and in which order.
 * The last test leaves loading aside and collects from a parsed document the catalogue images it
 * names.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/temp_dir.h"
#include "support/test_engine.h"

using namespace rt;
using testsupport::hookLog;
using testsupport::Probe;
using testsupport::TestEngine;

namespace {

// Objects that the bad cases below refer to.
const char* kCast = R"(
  {"name": "plain"},
  {"name": "b", "components": [{"type": "Probe"}]},
  {"name": "p1", "children": [{"name": "x"}]},
  {"name": "p2", "children": [{"name": "x"}]},
  {"name": "btn", "ui": {"button": {}}})";

// One faulty object and the single error it must cause. The table test places it behind the cast
// in an otherwise good scene, so whatever is reported must come from this object.
struct BadCase {
  const char* what;
  // Names are joined by slashes from the root down, so a child is reported as "a/kid" and not as
  // "kid".
  const char* object;  // the bad object's path
  // A component's field is written as type and field ("Probe.count"), a part's as part and key
  // ("sprite.image"), and list entries carry a zero-based index ("animator.clips[0].length"). A
  // fault of a whole part or component type gives just its name.
  const char* field;
  // A fragment to find in the message, not the full text, so the rest of the wording may change
  // freely.
  const char* says;
  const char* json;    // one more object, after the cast
};

// Each row breaks one rule and leans on the cast for the rest: "x" is ambiguous because p1 and p2
// both have a child of that name, "plain" has no button, and "b" has a Probe whose methods include
// Ping but not Pong. The value 5000000000 is there because cutting it to 32 bits leaves 705032704,
// which looks like an ordinary integer; the range has to be tested on the wide value. In the same
// way 1e300 must be caught while it is still a double, as a float cannot hold it.
const BadCase kBadCases[] = {
    {"unknown component type", "a", "Nope", "unknown component type",
     R"({"name": "a", "components": [{"type": "Nope"}]})"},
    {"unknown component field", "a", "Probe.nope", "unknown field",
     R"({"name": "a", "components": [{"type": "Probe", "fields": {"nope": 1}}]})"},
    {"unknown object key", "a", "positon", "unknown field", R"({"name": "a", "positon": [0, 0]})"},
    {"unknown part key", "a", "sprite.colour", "unknown field", R"({"name": "a", "sprite": {"colour": [1, 1, 1]}})"},
    {"string for an integer", "a", "Probe.count", "wrong value type",
     R"({"name": "a", "components": [{"type": "Probe", "fields": {"count": "3"}}]})"},
    {"fraction for an integer", "a", "Probe.count", "integer",
     R"({"name": "a", "components": [{"type": "Probe", "fields": {"count": 1.5}}]})"},
    {"number in a list of numbers", "a", "Probe.steps", "list of numbers",
     R"({"name": "a", "components": [{"type": "Probe", "fields": {"steps": [1, "2"]}}]})"},
    {"bare position for a list of positions", "a", "Probe.spots", "list of [x, y]",
     R"({"name": "a", "components": [{"type": "Probe", "fields": {"spots": [1, 2]}}]})"},
    {"number for an object", "a", "Probe.target", "wrong value type",
     R"({"name": "a", "components": [{"type": "Probe", "fields": {"target": 3}}]})"},
    {"short position", "a", "Probe.spot", "wrong value type",
     R"({"name": "a", "components": [{"type": "Probe", "fields": {"spot": [1]}}]})"},
    {"missing reference", "a", "Probe.target", "names no object",
     R"({"name": "a", "components": [{"type": "Probe", "fields": {"target": "ghost"}}]})"},
    {"missing reference in a list", "a", "Probe.list", "names no object",
     R"({"name": "a", "components": [{"type": "Probe", "fields": {"list": ["b", "p1/y"]}}]})"},
    {"ambiguous reference", "a", "Probe.target", "ambiguous",
     R"({"name": "a", "components": [{"type": "Probe", "fields": {"target": "x"}}]})"},
    {"unknown sprite", "a", "sprite.image", "unknown sprite 'nope'", R"({"name": "a", "sprite": {"image": "nope"}})"},
    {"unknown sprite field value", "a", "Probe.look", "unknown sprite",
     R"({"name": "a", "components": [{"type": "Probe", "fields": {"look": "nope"}}]})"},
    {"unknown clip", "a", "Probe.sound", "unknown clip 'nope'",
     R"({"name": "a", "components": [{"type": "Probe", "fields": {"sound": "nope"}}]})"},
    {"unknown audio clip", "a", "audio.clip", "unknown clip", R"({"name": "a", "audio": {"clip": "nope"}})"},
    {"requirement not met", "a", "Probe.button", "must carry a UI button",
     R"({"name": "a", "components": [{"type": "Probe", "fields": {"button": "plain"}}]})"},
    {"method name its target lacks", "a", "Probe.call", "no component of 'b' has a method 'Pong'",
     R"({"name": "a", "components": [{"type": "Probe", "fields": {"target": "b", "call": "Pong"}}]})"},
    {"method name without a target", "a", "Probe.call", "wires no object",
     R"({"name": "a", "components": [{"type": "Probe", "fields": {"call": "Ping"}}]})"},
    {"click on a missing object", "a", "ui.button.onClick[0].target", "names no object",
     R"({"name": "a", "ui": {"button": {"onClick": [{"target": "ghost", "method": "Ping"}]}}})"},
    {"click on a missing method", "a", "ui.button.onClick[0].method", "has a method 'Pong'",
     R"({"name": "a", "ui": {"button": {"onClick": [{"target": "b", "method": "Pong"}]}}})"},
    {"click with an argument the method cannot take", "a", "ui.button.onClick[0].method", "has a method 'Take'",
     R"({"name": "a", "ui": {"button": {"onClick": [{"target": "b", "method": "Take"}]}}})"},
    {"error deep in the tree names the path", "a/kid", "Probe.flag", "true or false",
     R"({"name": "a", "children": [{"name": "kid", "components": [{"type": "Probe", "fields": {"flag": 1}}]}]})"},
    {"shape with neither box nor polygon", "a", "shape", "exactly one", R"({"name": "a", "shape": {"enabled": true}})"},
    // Numbers out of range are errors before anything narrows them.
    {"clip too short to move time on", "a", "animator.clips[0].length", "out of range",
     R"({"name": "a", "animator": {"clips": [{"length": 1e-30, "events": [[0, "Ping"]]}]}})"},
    {"frame rate beyond any screen", "a", "animator.clips[0].fps", "out of range",
     R"({"name": "a", "sprite": {}, "animator": {"clips": [{"fps": 1e30, "frames": ["box"]}]}})"},
    {"negative clip length", "a", "animator.clips[0].length", "out of range",
     R"({"name": "a", "animator": {"clips": [{"length": -1}]}})"},
    {"clip index past 32 bits", "a", "animator.clip", "out of range",
     R"({"name": "a", "animator": {"clip": 5000000000, "clips": [{}]}})"},
    {"huge burst", "a", "particles.burst", "out of range", R"({"name": "a", "particles": {"burst": 100000000}})"},
    {"burst past 32 bits", "a", "particles.burst", "out of range", R"({"name": "a", "particles": {"burst": 5000000000}})"},
    {"flood of a rate", "a", "particles.rate", "out of range", R"({"name": "a", "particles": {"rate": 1e9}})"},
    {"tiny looping duration", "a", "particles.duration", "out of range",
     R"({"name": "a", "particles": {"duration": 1e-30, "burst": 5, "loop": true}})"},
    {"more alive at once than an effect may keep", "a", "particles", "particles alive",
     R"({"name": "a", "particles": {"rate": 5000, "lifetime": 5}})"},
    {"bursts of short loops add up", "a", "particles", "particles alive",
     R"({"name": "a", "particles": {"rate": 0, "burst": 1000, "duration": 0.01, "lifetime": 1}})"},
    {"position far off", "a", "position", "out of range", R"({"name": "a", "position": [1e30, 0]})"},
    {"sprite size near float's end", "a", "sprite.size", "out of range", R"({"name": "a", "sprite": {"size": [1e38, 1]}})"},
    {"sprite order past 32 bits", "a", "sprite.order", "out of range", R"({"name": "a", "sprite": {"order": 5000000000}})"},
    {"loud volume", "a", "audio.volume", "out of range", R"({"name": "a", "audio": {"volume": 5}})"},
    {"colour past 1", "a", "sprite.color", "out of range", R"({"name": "a", "sprite": {"color": [2, 1, 1]}})"},
    {"huge UI size", "a", "ui.size", "out of range", R"({"name": "a", "ui": {"size": [1e30, 1]}})"},
    {"click argument past 32 bits", "a", "ui.button.onClick[0].arg", "32-bit",
     R"({"name": "a", "ui": {"button": {"onClick": [{"target": "b", "method": "Take", "arg": 5000000000}]}}})"},
    {"integer field past 32 bits", "a", "Probe.count", "out of range",
     R"({"name": "a", "components": [{"type": "Probe", "fields": {"count": 5000000000}}]})"},
    {"number field past float", "a", "Probe.number", "out of range",
     R"({"name": "a", "components": [{"type": "Probe", "fields": {"number": 1e300}}]})"},
    {"position field far off", "a", "Probe.spot", "out of range",
     R"({"name": "a", "components": [{"type": "Probe", "fields": {"spot": [0, -1e9]}}]})"},
};

}  // namespace

TEST(SceneLoader, BadScenesNameFileObjectAndFieldAndCreateNothing) {
  for (const BadCase& c : kBadCases) {
    // A new engine for each row keeps objects or errors of one load from counting in the next.
    TestEngine t;
    // kCast has neither enclosing brackets nor a trailing comma, so it can be joined with one more
    // object here and continued inside a longer list in the good-scene test.
    const std::string doc = std::string(R"({"objects": [)") + kCast + ", " + c.json + "]}";
    EXPECT_FALSE(t.loadJson(doc, "bad.json")) << c.what;
    // Exactly one error also means that a fault must not set off follow-up errors. The message
    // guards against an empty list because it is built when the count is wrong, and that includes
    // zero.
    ASSERT_EQ(t.errors.size(), 1u) << c.what << ": " << (t.errors.empty() ? "" : t.errors[0].text());
    const LoadError& e = t.errors[0];
    EXPECT_EQ(e.file, "bad.json") << c.what;
    EXPECT_EQ(e.object, c.object) << c.what;
    // The field is plain "particles" when the numbers pass one by one but not together. A rate of
    // 5000 with a lifetime of 5 keeps 25000 alive; a burst of 1000 every 0.01 seconds living 1
    // second overlaps 100 bursts, or 100000 particles.
    EXPECT_EQ(e.field, c.field) << c.what;
    EXPECT_NE(e.message.find(c.says), std::string::npos) << c.what << ": " << e.text();
    // The cast alone would give seven objects, counting the two children, so zero shows that the
    // good objects ahead of the bad one were not built either.
    EXPECT_EQ(t.world().objectCount(), 0u) << c.what;
    // In a good load the Probe on "b" logs "b:create", so an empty log means its create hook did
    // not run.
    EXPECT_TRUE(hookLog().empty()) << c.what;
  }
}

TEST(SceneLoader, TheWholeFileIsCheckedAndEveryErrorReported) {
  TestEngine t;
  // Object "b" has two faults, an unknown component type and then a Probe with a dangling
  // reference. The second is reported only if checking goes on past the first, within the same
  // object.
  EXPECT_FALSE(t.loadJson(R"({"objects": [
    {"name": "a", "sprite": {"image": "nope"}},
    {"name": "b", "components": [{"type": "Nope"}, {"type": "Probe", "fields": {"target": "ghost"}}]}]})",
                          "two.json"));
  ASSERT_EQ(t.errors.size(), 3u);
  // The full text is compared in this one place, which fixes how file, object, field and message
  // are put together. The indexes used here and below also fix the order of errors as the order in
  // the document.
  EXPECT_EQ(t.errors[0].text(), "two.json: object 'a', field 'sprite.image': unknown sprite 'nope' (no art/**/nope.png)");
  EXPECT_EQ(t.errors[1].object, "b");
  EXPECT_EQ(t.errors[2].field, "Probe.target");
}

TEST(SceneLoader, BadJsonAndMissingFilesFailCleanly) {
  TestEngine t;
  // The path is a std::string because it is put together at run time; a const char* into that
  // temporary would dangle once the table was built.
  struct Case { std::string file; const char* says; };
  const Case cases[] = {{std::string(COOKGAME_TEST_DIR) + "/fixtures/platform/bad_json.json", "bad JSON"},
                        {std::string(COOKGAME_TEST_DIR) + "/fixtures/platform/none.json", "cannot open"}};
  for (const Case& c : cases) {
    std::vector<LoadError> errors;
    // Calls loadScene directly with a path, since opening and reading a file is what is tested
    // here.
    EXPECT_FALSE(loadScene(t.world(), t->registry(), t->assets(), c.file, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, c.file);
    EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].text();
  }
  // Both failed loads shared this engine, so one look at the end covers them both.
  EXPECT_EQ(t.world().objectCount(), 0u);
}

// Nested objects: one chain of `depth` levels below the root.
std::string chain(int depth) {
  // chain(1) gives {"objects": [{"name": "n", "children": [{"name": "leaf"}]}]}. The second loop
  // must close exactly as many levels as the first opened, or the text would fail as bad JSON
  // before its depth mattered.
  std::string doc = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) doc += R"({"name": "n", "children": [)";
  doc += R"({"name": "leaf"})";
  for (int i = 0; i < depth; ++i) doc += "]}";
  return doc + "]}";
}

TEST(SceneLoader, DeepNestingIsOneClearErrorNotAStackOverflow) {
  {
    TestEngine t;
    // A deep scene below the limit still loads, so the failures that follow come from depth and
    // not from the shape of the generated text.
    EXPECT_TRUE(t.loadJson(chain(90))) << (t.errors.empty() ? "" : t.errors[0].text());
  }
  // 101 lies just past the limit of 100. The two large depths could exhaust the stack in a walk
  // that recurses once per level, so the refusal has to come before any such walk.
  for (int depth : {101, 20000, 100000}) {
    TestEngine t;
    EXPECT_FALSE(t.loadJson(chain(depth)));
    // One error for the whole scene, not one for each level past the limit.
    ASSERT_EQ(t.errors.size(), 1u) << depth;
    EXPECT_NE(t.errors[0].message.find("deeper than 100"), std::string::npos) << t.errors[0].text();
    EXPECT_EQ(t.world().objectCount(), 0u);
  }
}

TEST(SceneLoader, AFolderFifoOrEmptyPathInPlaceOfASceneIsAnError) {
  testsupport::TempDir dir("loader_test");
  const std::string fifo = (dir / "pipe.json").string();
  // Opening a FIFO for reading normally blocks until a writer appears, and this one has none. The
  // loader has to look at the file type first, or the test would hang instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case { std::string file; const char* says; };
  // The ending "/." names the same folder in a form whose last part is not the folder's name, so
  // the answer must come from what the path leads to and not from its spelling.
  const Case cases[] = {{dir.str(), "folder"}, {dir.str() + "/.", "folder"}, {fifo, "not a regular file"},
                        {"", "empty path"}};
  for (const Case& c : cases) {
    TestEngine t;
    std::vector<LoadError> errors;
    EXPECT_FALSE(loadScene(t.world(), t->registry(), t->assets(), c.file, errors)) << c.file;
    ASSERT_EQ(errors.size(), 1u) << c.file;
    EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].text();
  }
}

TEST(SceneLoader, AGoodSceneBuildsPartsWiresFieldsAndStartsWhatPlaysOnAwake) {
  TestEngine t;
  // The cast comes first and supplies the targets: "p2/x" for the object field, "b" and "plain"
  // for the list, "btn" for the button and "b" for the click. The text of the first error is read
  // only if the load fails, when there is one to show.
  ASSERT_TRUE(t.loadJson(std::string(R"({"objects": [)") + kCast + R"(,
    {"name": "a", "position": [1, 2], "rotation": 30, "scale": [2, 3, 1], "tag": "plate",
     "sprite": {"image": "box", "color": [1, 0, 0], "layer": "Front", "order": 4, "size": [2, 1], "flipX": true},
     "shape": {"polygon": [[0, 0], [1, 0], [0, 1]], "enabled": false},
     "animator": {"clips": [{"name": "spin", "length": 2, "frames": ["box", "wide"], "events": [[1, "Ping"]]}]},
     "particles": {"playOnAwake": true, "burst": 3},
     "audio": {"clip": "music", "loop": true, "playOnAwake": true, "channel": "music"},
     "components": [{"type": "Probe", "fields": {
        "label": "a", "target": "p2/x", "list": ["b", "plain"], "look": "wide", "sound": "click",
        "number": 2.5, "count": 7, "flag": true, "spot": [1, 2], "button": "btn", "call": "",
        "steps": [1, -2.5], "spots": [[1, 2], [3, 4, 5]]}}]},
    {"name": "go", "ui": {"button": {"onClick": [{"target": "b", "method": "Take", "arg": 4}]}}}]})"))
      << t.errors[0].text();
  World& w = t.world();
  Obj a = w.find("a");
  EXPECT_EQ(a.tag(), "plate");
  EXPECT_EQ(a.localScale(), (Vec3{2, 3, 1}));
  EXPECT_EQ(a.sprite()->layer, "Front");
  EXPECT_EQ(a.sprite()->color, (Color{1, 0, 0, 1}));
  EXPECT_TRUE(a.sprite()->flipX);
  EXPECT_EQ(a.shape()->kind, Shape::Kind::Polygon);
  EXPECT_FALSE(a.shapeEnabled());
  // The animator remembers the pose the scene gave, for reset.
  ASSERT_TRUE(a.animator()->initialCaptured);
  // The scene gives two numbers for the position, and the missing z becomes 0.
  EXPECT_EQ(a.animator()->initial.pos, (Vec3{1, 2, 0}));
  EXPECT_EQ(a.animator()->initial.rot, 30);
  EXPECT_EQ(a.animator()->initial.image, "box");
  EXPECT_EQ(a.animator()->clips[0].events[0].method, "Ping");
  EXPECT_TRUE(a.particles()->playing);
  EXPECT_TRUE(a.audio()->playing);
  // Starting on awake shows in three places: the playing flag, exactly one queued Play command,
  // and a "sound" event that carries the channel.
  ASSERT_EQ(a.audio()->pending.size(), 1u);
  EXPECT_EQ(a.audio()->pending[0].op, AudioCommand::Op::Play);
  EXPECT_EQ(t.events("sound").at(0)["ch"], "music");

  Probe* p = a.get<Probe>();
  // The path is needed here, as a bare "x" would also match the child of p1 and be refused as
  // ambiguous.
  EXPECT_EQ(p->target, w.findPath("p2/x"));
  // The list keeps the order of the field, "b" before "plain", although the scene declares them
  // the other way round.
  EXPECT_EQ(p->list, (std::vector<Obj>{w.find("b"), w.find("plain")}));
  EXPECT_EQ(p->look.name, "wide");
  EXPECT_EQ(p->sound.name, "click");
  // 2.5 has an exact binary form, so plain equality holds without a tolerance; the same goes for
  // -2.5 in steps.
  EXPECT_EQ(p->number, 2.5f);
  EXPECT_EQ(p->count, 7);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->spot, (Vec3{1, 2, 0}));
  EXPECT_EQ(p->steps, (std::vector<float>{1, -2.5f}));
  // Entries of two and three numbers may be mixed in one list: the first gets z 0, the second
  // keeps its 5.
  EXPECT_EQ(p->spots, (std::vector<Vec3>{{1, 2, 0}, {3, 4, 5}}));
  EXPECT_EQ(p->button, w.find("btn"));

  const Button* go = w.find("go").button();
  ASSERT_EQ(go->onClick.size(), 1u);
  // The click stores the target's id, not an Obj handle, so the comparison goes through id().
  EXPECT_EQ(go->onClick[0].target, w.find("b").id());
  EXPECT_EQ(go->onClick[0].arg, 4);
  // Create hooks run once per Probe in scene order, and the cast stands before "a". Objects
  // without a Probe add nothing to the log.
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"b:create", "a:create"}));
}

// A UI element with an animator: reset brings back the image and colour the scene gave, even
// though the UI part is read after the animator.
TEST(SceneLoader, AUiAnimatorRemembersTheElementsImageAndColour) {
  TestEngine t;
  ASSERT_TRUE(t.loadJson(R"({"objects": [
    {"name": "play", "ui": {"image": "box", "color": [0, 1, 0, 0.5]},
     "animator": {"clips": [{"name": "pulse", "length": 1, "frames": ["wide"]}]}}]})"))
      << t.errors[0].text();
  Obj play = t.world().find("play");
  ASSERT_TRUE(play.animator()->initialCaptured);
  EXPECT_EQ(play.animator()->initial.image, "box");
  EXPECT_EQ(play.animator()->initial.color, (Color{0, 1, 0, 0.5f}));
  // Both values are overwritten by hand, as a played clip might have left them. Without this the
  // checks after the reset would pass even if it did nothing.
  t.world().get(play.id())->ui->image = "wide";
  t.world().get(play.id())->ui->color = Color{1, 1, 1, 1};
  play.resetAnimator();
  EXPECT_EQ(t.world().get(play.id())->ui->image, "box");
  EXPECT_EQ(t.world().get(play.id())->ui->color, (Color{0, 1, 0, 0.5f}));
}

// A scene's image set is every string value that names catalogue art, wherever it sits: a
// sprite, a frame list, a component field, even an object's name. Keys, other strings and
// numbers are not art.
TEST(SceneImages, EveryStringValueNamingArtCountsOnceAndNothingElseDoes) {
  TestEngine t;
  // "box" appears three times as a value and counts once, and "wide" counts through an object's
  // name. "btn" is here only as a key with a number, "box" as a key adds nothing, and "btn2" shows
  // that a string which merely begins like an image name is no match.
  const nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
    {"name": "wide", "sprite": {"image": "box"}},
    {"name": "a", "animator": {"clips": [{"frames": ["box", "particle_dot", "box"]}]}},
    {"name": "b", "components": [{"type": "Probe", "fields": {"label": "btn2", "btn": 3, "box": "nothing"}}]}]})");
  std::vector<int> want;
  for (const char* name : {"box", "particle_dot", "wide"}) want.push_back(t->assets().image(name)->index);
  // sceneImages returns catalogue indexes in ascending order. The names above are in alphabetical
  // order, which need not be index order, so the expected list is sorted before comparing.
  std::sort(want.begin(), want.end());
  EXPECT_EQ(sceneImages(doc, t->assets()), want);
}
