/*
 * Drives a ScriptPlayer against a small in-memory scene and checks which frame each scripted
 * action lands in, where it points and how a bad name ends the run. Script text goes through parse
 * into events, and play then asks the player for each frame's input before handing that input to
 * the engine. The tests judge the frames play returns, the error it passes on, and the log the
 * scene's probe components write.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/script_player.h"
#include "app/targets.h"
#include "support/test_engine.h"

namespace {

using testsupport::TestEngine;

const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "camera": {"size": 3.375}},
  {"name": "Pad", "position": [-2, 0, 0], "shape": {"box": [1, 1], "offset": [0.5, 0]},
   "components": [{"type": "PointerProbe", "fields": {"label": "pad"}}]},
  {"name": "Dup"}, {"name": "Dup"},
  {"name": "Group", "position": [1, 1, 0], "children": [{"name": "Leaf", "position": [2, -1, 0]}]},
  {"name": "Holder", "components": [{"type": "Probe", "fields": {"target": "Pad", "list": ["Pad", "Group/Leaf"]}}]}
]})";

std::vector<app::ScriptEvent> parse(const std::string& text) {
  std::istringstream in(text);
  std::vector<app::ScriptEvent> ev;
  std::string error;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in a
  // function that returns one.
  EXPECT_TRUE(app::parseScript(in, "s", ev, error)) << error;
  return ev;
}

struct FrameInput {
  int frame;
  rt::InputFrame in;
};

// Runs `frames` frames at `fps`, feeding the player, and returns the frames that had an edge.
std::vector<FrameInput> play(TestEngine& e, app::ScriptPlayer& player, int fps, int frames, std::string* error = nullptr) {
  std::vector<FrameInput> edges;
  for (int k = 0; k < frames; ++k) {
    rt::InputFrame in;
    std::string why;
    // The time is worked out from the frame number instead of being summed, so no rounding error
    // builds up. On a failed step the engine does not run that frame, and the edges gathered so
    // far are returned; without an error pointer the caller sees just a shorter list.
    if (!player.step(*e, static_cast<double>(k) / fps, in, why)) {
      if (error) *error = why;
      return edges;
    }
    if (in.pointerDown || in.pointerUp || in.backKey) edges.push_back({k, in});
    e->frame(1.0 / fps, in);
  }
  return edges;
}

TEST(ScriptPlayer, AnEventLandsInTheFirstFrameStartingAtOrAfterItsTime) {
  // The frame is the time multiplied by fps, rounded up: 0.1 s at 144 fps is 14.4, so frame 15,
  // while at 60 fps it is exactly 6. A time of 0.101 s gives 6.06 and so slips to frame 7.
  struct Case { int fps; const char* t; int downFrame; } cases[] = {
      {60, "0.1", 6}, {144, "0.1", 15}, {30, "0.1", 3}, {60, "0", 0}, {60, "0.101", 7}};
  for (const Case& c : cases) {
    TestEngine e;
    ASSERT_TRUE(e.loadJson(kScene));
    const std::string t = c.t;
    // A press and a release due in the same frame: the release waits for the next one.
    app::ScriptPlayer player(parse("{\"t\":" + t + ",\"down\":[-1.5,0]}\n{\"t\":" + t + ",\"up\":[-1.5,0]}\n"
                                   "{\"t\":" + t + ",\"key\":\"back\"}\n"), c.fps);
    const auto edges = play(e, player, c.fps, 40);
    ASSERT_EQ(edges.size(), 2u) << c.fps << " " << t;
    EXPECT_EQ(edges[0].frame, c.downFrame) << c.fps << " " << t;
    EXPECT_TRUE(edges[0].in.pointerDown);
    EXPECT_FALSE(edges[0].in.backKey);
    EXPECT_EQ(edges[1].frame, c.downFrame + 1);
    EXPECT_TRUE(edges[1].in.pointerUp);
    // The back key follows the release in the script, so it is held back with it instead of
    // overtaking it into the press frame.
    EXPECT_TRUE(edges[1].in.backKey);
    EXPECT_TRUE(player.finished());
  }
}

TEST(ScriptPlayer, TapAndDragPressWhereTheNamedObjectsAre) {
  TestEngine e;
  ASSERT_TRUE(e.loadJson(kScene));
  // The log is shared between tests, so old entries would spoil the counts below.
  testsupport::hookLog().clear();
  app::ScriptPlayer player(parse("{\"t\":0.1,\"tap\":\"Probe.target\"}\n"
                                 "{\"t\":0.1,\"drag\":\"Pad\",\"to\":\"Probe.list[1]\",\"seconds\":0.1}\n"),
                           60);
  const auto edges = play(e, player, 60, 30);
  ASSERT_EQ(edges.size(), 4u);
  // The tap: press at the shape's centre (-1.5, 0), release one frame later.
  EXPECT_EQ(edges[0].frame, 6);
  EXPECT_EQ(edges[1].frame, 7);
  const rt::Vec2 padCentre = e->worldToScreen({-1.5f, 0});
  EXPECT_FLOAT_EQ(edges[0].in.pointer.x, padCentre.x);
  EXPECT_FLOAT_EQ(edges[0].in.pointer.y, padCentre.y);
  // The drag waits for the tap, glides for 6 frames and lets go a frame after arriving, on Leaf (3, 0).
  EXPECT_EQ(edges[2].frame, 8);
  // Pressed in frame 8, 0.1 s at 60 fps is 6 frames of glide, so it arrives in frame 14 and
  // releases in 15.
  EXPECT_EQ(edges[3].frame, 8 + 6 + 1);
  const rt::Vec2 leaf = e->worldToScreen({3, 0});
  EXPECT_FLOAT_EQ(edges[3].in.pointer.x, leaf.x);
  EXPECT_FLOAT_EQ(edges[3].in.pointer.y, leaf.y);
  const auto& log = testsupport::hookLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "pad:down"), 2);
  // The second release happens over Leaf, yet Pad still hears it: the object that was pressed gets
  // the release wherever the pointer ends.
  EXPECT_EQ(std::count(log.begin(), log.end(), "pad:up"), 2);
  EXPECT_GE(std::count(log.begin(), log.end(), "pad:drag"), 5);
}

TEST(ScriptPlayer, ANameThatDoesNotResolveStopsTheRunNamingItsLine) {
  struct Case { const char* name; const char* mentions; } cases[] = {
      {"Nobody", "no object named 'Nobody'"},
      {"Dup", "2 objects are named 'Dup'"},
      {"Group/Nope", "no object at path"},
      {"Probe.nope", "has no field 'nope'"},
      {"Probe.list", "give an index"},
      {"Probe.list[2]", "has 2 entries"},
      {"Probe.count", "not an object field"},
      {"Probe.button", "nothing is wired"},
  };
  for (const Case& c : cases) {
    TestEngine e;
    ASSERT_TRUE(e.loadJson(kScene));
    app::ScriptPlayer player(parse(std::string("{\"t\":0,\"move\":[0,0]}\n{\"t\":0.05,\"tap\":\"") + c.name + "\"}\n"), 60);
    player.setLabel("s.txt");
    std::string error;
    play(e, player, 60, 10, &error);
    EXPECT_EQ(error.rfind("s.txt line 2: ", 0), 0u) << c.name << " -> " << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << " -> " << error;
  }
}

}  // namespace
