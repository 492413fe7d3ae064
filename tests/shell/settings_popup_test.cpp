// The settings component: stored preferences at scene start, the pause panel, the switches
// and the store link, on the real scenes.
#include <gtest/gtest.h>

#include "core/SoundManager.h"
#include "shell/SettingPopup.h"
#include "shell/shell_fixture.h"

using namespace shelltest;

namespace {
// Build-list numbers, as open() and loadScene() take them.
constexpr int kMenu = 0;
constexpr int kSelection = 1;

// The menu without the consent gate in the way.
void agreed(Shell& g) { g.setSetting("PolicyOff", 100); }
}  // namespace

// Only the consent key is stored beforehand, so IsFirstTime is still unset and the scene's start
// has to write the defaults. Sound on means 0.5 on the three effect and loop channels, while music
// on means 1.0 on BgS.
TEST(SettingPopup, FirstStartWritesDefaultsAndKeepsTheSceneImages) {
  Shell g;
  agreed(g);
  g.open(kMenu);
  EXPECT_EQ(g.setting("IsFirstTime"), 1);
  EXPECT_EQ(g.setting("Music"), 1);
  EXPECT_EQ(g.setting("Volume"), 1);
  for (const char* ch : {kEffect, kLoop, kLoop2}) EXPECT_FLOAT_EQ(g.volume(ch), 0.5f) << ch;
  EXPECT_FLOAT_EQ(g.volume("BgS"), 1.0f);
  EXPECT_EQ(g.image(kVolumeButton), "sw_sound_on");
  EXPECT_EQ(g.image(kMusicButton), "sw_music_on");
  EXPECT_FALSE(g.active(kPanel));
}

// IsFirstTime is stored as 1 so that the scene's start reads the two preferences instead of
// writing first-start defaults over them. Volume governs the three channels and Music only BgS:
// with Volume 0 and Music 1 the channels go to 0 while BgS stays at 1.
TEST(SettingPopup, StoredPreferencesApplyAtSceneStart) {
  struct Case { int volume, music; float channels, bgm; const char *volumeImage, *musicImage; };
  const Case cases[] = {
      {0, 1, 0.0f, 1.0f, "sw_sound_off", "sw_music_on"},
      {1, 0, 0.5f, 0.0f, "sw_sound_on", "sw_music_off"},
      {0, 0, 0.0f, 0.0f, "sw_sound_off", "sw_music_off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Volume " << c.volume << " Music " << c.music);
    Shell g;
    agreed(g);
    g.setSetting("IsFirstTime", 1);
    g.setSetting("Volume", c.volume);
    g.setSetting("Music", c.music);
    g.open(kMenu);
    for (const char* ch : {kEffect, kLoop, kLoop2}) EXPECT_FLOAT_EQ(g.volume(ch), c.channels) << ch;
    EXPECT_FLOAT_EQ(g.volume("BgS"), c.bgm);
    EXPECT_EQ(g.image(kVolumeButton), c.volumeImage);
    EXPECT_EQ(g.image(kMusicButton), c.musicImage);
  }
}

// Runs with sound on and off, because closing must bring the loops back to the stored preference:
// 0.5 for Volume 1, but still 0 for Volume 0.
TEST(SettingPopup, PanelPausesMutesLoopsAndResumes) {
  for (const int volume : {1, 0}) {
    SCOPED_TRACE(testing::Message() << "Volume " << volume);
    Shell g;
    g.setSetting("IsFirstTime", 1);
    g.setSetting("Volume", volume);
    g.setSetting("Music", 1);
    g.open(kSelection);
    playLoop(&SoundManager::boiling);
    const float on = volume == 1 ? 0.5f : 0.0f;
    GameManager& gm = GameManager::Instance();

    const size_t m = g.mark();
    g.click("set_btn_main");
    EXPECT_TRUE(g.active(kPanel));
    EXPECT_TRUE(gm.ForUI);
    EXPECT_TRUE(gm.ForPause);
    EXPECT_TRUE(gm.ForEscape);
    EXPECT_FLOAT_EQ(g->timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(g.volume(kLoop), 0.0f);
    EXPECT_FLOAT_EQ(g.volume(kLoop2), 0.0f);
    // The panel silences the loops only; the effect channel keeps its level, so the panel's own
    // button clicks can still be heard.
    EXPECT_FLOAT_EQ(g.volume(kEffect), on);
    // Clicks are counted from the trace, so one is expected even in the pass where the channel's
    // volume is 0.
    EXPECT_EQ(g.clicks(m), 1);

    // Game time stands still while the panel is up; frames and input go on.
    const double frozen = g->gameTime();
    g.stepFor(1.0);
    EXPECT_DOUBLE_EQ(g->gameTime(), frozen);

    // A second open while it is up does nothing, not even a click.
    const size_t m2 = g.mark();
    // Called on the component directly, so the check rests on the method's own guard and not on
    // whether a tap could reach the gear.
    g.obj("Main Camera").get<SettingPopup>()->settingPanelOpen();
    EXPECT_EQ(g.clicks(m2), 0);

    g.click(std::string(kPanel) + "/panel/CloseButton");
    EXPECT_FALSE(g.active(kPanel));
    EXPECT_FALSE(gm.ForUI);
    EXPECT_FALSE(gm.ForPause);
    EXPECT_FALSE(gm.ForEscape);
    EXPECT_FLOAT_EQ(g->timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(g.volume(kLoop), on);
    EXPECT_FLOAT_EQ(g.volume(kLoop2), on);
    // A frame run after the close, at time scale 1, must carry gameTime past the frozen value.
    g.step();
    EXPECT_GT(g->gameTime(), frozen);
  }
}

TEST(SettingPopup, OpenIsRefusedWhileATransitionOwnsTheScreen) {
  Shell g;
  g.open(kSelection);
  // Set after open(), so nothing the scene's start does to the shared flags can undo it. The open
  // panel holds this same flag.
  GameManager::Instance().ForUI = true;
  const size_t m = g.mark();
  g.click("set_btn_main");
  EXPECT_FALSE(g.active(kPanel));
  EXPECT_FLOAT_EQ(g->timeScale(), 1.0f);
  EXPECT_FALSE(GameManager::Instance().ForPause);
  EXPECT_EQ(g.clicks(m), 0);
}

TEST(SettingPopup, SwitchesWhileOpenTakeEffectAtOnceAndPersist) {
  Shell g;
  agreed(g);
  g.open(kMenu);
  g.stepFor(4.1);  // the menu's gear answers once armed
  g.click("setting");
  ASSERT_TRUE(g.active(kPanel));

  g.click(kVolumeButton);
  EXPECT_EQ(g.setting("Volume"), 0);
  EXPECT_EQ(g.image(kVolumeButton), "sw_sound_off");
  // The open panel already holds both loops at 0, so here it is the effect channel, going from 0.5
  // to 0, that shows the switch at work.
  for (const char* ch : {kEffect, kLoop, kLoop2}) EXPECT_FLOAT_EQ(g.volume(ch), 0.0f) << ch;

  // Sound back on while the panel is still open: the loops come back before it closes.
  g.click(kVolumeButton);
  EXPECT_EQ(g.setting("Volume"), 1);
  EXPECT_EQ(g.image(kVolumeButton), "sw_sound_on");
  for (const char* ch : {kEffect, kLoop, kLoop2}) EXPECT_FLOAT_EQ(g.volume(ch), 0.5f) << ch;
  EXPECT_TRUE(g.active(kPanel));

  g.click(kMusicButton);
  EXPECT_EQ(g.setting("Music"), 0);
  EXPECT_EQ(g.image(kMusicButton), "sw_music_off");
  EXPECT_FLOAT_EQ(g.volume("BgS"), 0.0f);
  g.click(kMusicButton);
  EXPECT_EQ(g.setting("Music"), 1);
  EXPECT_EQ(g.image(kMusicButton), "sw_music_on");
  EXPECT_FLOAT_EQ(g.volume("BgS"), 1.0f);
}

TEST(SettingPopup, MusicPreferenceReachesTheKeptMusicObjectAfterAReturnToTheMenu) {
  // The menu holds a second music keeper that removes itself; the volume must land on the
  // one that plays.
  Shell g;
  agreed(g);
  g.open(kMenu);
  // The handle is taken before any scene change, so it can later tell the surviving object from a
  // second one of the same name.
  const rt::Obj music = g.obj("BgS");
  // This writes the store only; the playing volume follows when a scene next starts and reads the
  // key.
  g.setSetting("Music", 0);
  g->loadScene(kSelection);
  g.step();
  g->loadScene(kMenu);
  // Two frames, so that the menu has loaded and the second keeper is gone before BgS is looked up
  // by name.
  g.step(2);
  EXPECT_TRUE(music.valid());
  EXPECT_EQ(g.obj("BgS"), music);
  EXPECT_FLOAT_EQ(music.audio()->volume, 0.0f);
}

// A component without the field must give a link with an empty id. That case runs second, so it
// also shows that the id from the first scene does not linger.
TEST(SettingPopup, StoreLinkCarriesThePackageId) {
  struct Case { const char* scene; const char* url; };
  const Case cases[] = {
      {R"({"objects":[{"name":"Main Camera","tag":"MainCamera","components":[
           {"type":"SettingPopup","fields":{"GooglePackage":"com.happycooking.kitchen"}}]}]})",
       "market://details?id=com.happycooking.kitchen"},
      {R"({"objects":[{"name":"Main Camera","tag":"MainCamera","components":[
           {"type":"SettingPopup"}]}]})",
       "market://details?id="},
  };
  for (const Case& c : cases) {
    Shell g;
    ASSERT_TRUE(g.loadJson(c.scene));
    g.step();
    g.world().sendMessage(g.obj("Main Camera"), "rate_us");
    const auto urls = g.events("url");
    // Fatal on purpose: urls[0] below must not be read from an empty list.
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], c.url);
    EXPECT_EQ(g->ratePrompt().storeUrl(), c.url);
  }
}

// The id is a static member that outlives each Shell, so every scene has to set it again at its
// own start.
TEST(SettingPopup, EveryShellSceneWiresOurPackageId) {
  for (const int scene : {0, 1, 6}) {
    Shell g;
    g.open(scene);
    EXPECT_EQ(SettingPopup::GooglePackageLoc, "com.happycooking.kitchen") << scene;
  }
}
