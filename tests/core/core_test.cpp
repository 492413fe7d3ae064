/*
 * Drives the game-state record, the sound service and the background music object through a
 * GameEngine, then reads the outcome from their fields and from the engine's trace. The engine
 * resets the record and attaches the trace when built, and undoes both when destroyed, so flags do
 * not carry over between tests. The sound and music tests also load a scene, since the instance
 * pointers they check are set by components in it.
 */
#include <gtest/gtest.h>

#include "core/BgSoundController.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "game_support/game_engine.h"

using gametest::GameEngine;

TEST(GameManager, FreshRecordIsClearAndWritesAreTraced) {
  GameEngine e;
  GameManager& g = GameManager::Instance();
  EXPECT_FALSE(g.ForUI);
  EXPECT_FALSE(g.ForPause);
  EXPECT_FALSE(g.ForEscape);
  EXPECT_FALSE(g.ForDrag);
  EXPECT_EQ(g.loading, 0);
  EXPECT_EQ(&g, &GameManager::Instance());

  // A plain assignment is enough to emit a "flag" event, which the counts below find by name and
  // value.
  g.ForDrag = true;
  g.loading = 3;
  EXPECT_TRUE(g.ForDrag);
  EXPECT_EQ(g.loading, 3);
  EXPECT_EQ(e.count("flag", {{"name", "ForDrag"}, {"v", true}}), 1u);
  EXPECT_EQ(e.count("flag", {{"name", "loading"}, {"v", 3}}), 1u);

  // The reset clears the record in place, so the reference taken at the top still reads it.
  GameManager::reset();
  EXPECT_FALSE(g.ForDrag);
  EXPECT_EQ(g.loading, 0);
}

TEST(SoundManager, LoopChannelsReplaceAtOnceAndStopClearsTheClip) {
  GameEngine e;
  ASSERT_TRUE(e.loadJson(gametest::scene(""))) << e.errors[0].text();
  SoundManager* s = SoundManager::instance;
  ASSERT_NE(s, nullptr);
  rt::Obj loop = e.obj("Sound/Loop");
  EXPECT_EQ(loop.audio()->channel, "loop");
  EXPECT_EQ(e.obj("Sound/Fx").audio()->channel, "effect");
  EXPECT_EQ(e.obj("Sound/Loop2").audio()->channel, "loop2");

  // The shared scene wires gasloop to "music" and mov to "click", so the clip left on the channel
  // tells which call won.
  playLoop(&SoundManager::gasloop);
  playLoop(&SoundManager::mov);  // the second loop of one step is what plays
  EXPECT_EQ(loop.audio()->clip, "click");
  EXPECT_EQ(e.count("sound", {{"ch", "loop"}, {"op", "play"}, {"clip", "click"}}), 1u);

  stopLoop();
  stopLoop();  // already stopped: still no clip, nothing breaks
  EXPECT_EQ(loop.audio()->clip, "");
  EXPECT_FALSE(loop.audio()->playing);

  playLoop2(&SoundManager::gasloop);
  EXPECT_EQ(e.obj("Sound/Loop2").audio()->clip, "music");
  stopLoop2();
  EXPECT_EQ(e.obj("Sound/Loop2").audio()->clip, "");

  // The service goes with its scene and must null the static pointer, or playEffect below would
  // reach a dead component.
  e.world().clearScene();
  e.step();
  EXPECT_EQ(SoundManager::instance, nullptr);
  playEffect(&SoundManager::buttonClick);  // no service: quietly nothing
}

TEST(BgSoundController, OneMusicObjectSurvivesEveryLoad) {
  GameEngine e;
  const std::string bgs = gametest::scene(R"(
    {"name": "BgS", "audio": {"clip": "music", "loop": true, "playOnAwake": true, "channel": "music"},
     "components": [{"type": "BgSoundController"}]})");
  ASSERT_TRUE(e.loadJson(bgs)) << e.errors[0].text();
  e.step();
  rt::Obj first = e.world().find("BgS");
  ASSERT_EQ(BgSoundController::instance, first.get<BgSoundController>());
  EXPECT_EQ(first.audio()->channel, "music");
  // The music is traced as playing once: a copy that removes itself is never heard, so never traced.
  const nlohmann::json musicPlay = {{"ch", "music"}, {"op", "play"}};
  EXPECT_EQ(e.count("sound", musicPlay), 1u);

  // Each pass loads another BgS beside the kept one; after a step only the first may remain, with
  // its handle and the instance pointer unchanged.
  for (int load = 0; load < 2; ++load) {
    e.world().clearScene();
    ASSERT_TRUE(e.loadJson(bgs)) << e.errors[0].text();
    e.step();
    int musicObjects = 0;
    for (rt::Obj o : e.world().all()) musicObjects += o.name() == "BgS";
    EXPECT_EQ(musicObjects, 1);
    EXPECT_TRUE(first.valid());
    EXPECT_EQ(BgSoundController::instance, first.get<BgSoundController>());
  }
  EXPECT_EQ(e.count("sound", musicPlay), 1u);
}
