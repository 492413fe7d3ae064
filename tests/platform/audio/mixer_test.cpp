#include "platform/audio/mixer.h"
#include "platform/audio/wav_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <fstream>

#include "platform/load/assets.h"
#include "platform/engine.h"
#include "platform/scene/world.h"

namespace {

namespace fs = std::filesystem;

// ---- WAV files made in code --------------------------------------------------------------

struct WavSpec {
  uint16_t format = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  uint16_t channels = 1;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  uint16_t subFormat = 1;  // for extensible
};

void put16(std::string& s, uint16_t v) { s += char(v & 0xFF), s += char(v >> 8); }
void put32(std::string& s, uint32_t v) { put16(s, uint16_t(v & 0xFFFF)), put16(s, uint16_t(v >> 16)); }

// Interleaved samples in [-1, 1], encoded as the WAV format defines.
std::string wavBytes(const WavSpec& w, const std::vector<float>& interleaved) {
  std::string data;
  for (float x : interleaved) {
    if (w.bits == 16) {
      put16(data, uint16_t(int16_t(std::lround(x * 32767.0f))));
    } else if (w.bits == 32) {
      uint32_t raw;
      std::memcpy(&raw, &x, 4);
      put32(data, raw);
    } else {
      for (int i = 0; i < w.bits / 8; ++i) data += '\0';
    }
  }
  std::string fmt;
  put16(fmt, w.format);
  put16(fmt, w.channels);
  put32(fmt, w.rate);
  put32(fmt, w.rate * w.channels * (w.bits / 8));
  put16(fmt, uint16_t(w.channels * (w.bits / 8)));
  put16(fmt, w.bits);
  if (w.format == 0xFFFE) {
    put16(fmt, 22);
    put16(fmt, w.bits);
    put32(fmt, w.channels == 2 ? 3 : 4);
    put16(fmt, w.subFormat);
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  std::string body = "WAVE";
  body += "fmt ";
  put32(body, uint32_t(fmt.size()));
  body += fmt;
  body += "LIST";  // an odd-sized chunk the reader must step over, padding included
  put32(body, 3);
  body += std::string("abc\0", 4);
  body += "data";
  put32(body, uint32_t(data.size()));
  body += data;
  std::string out = "RIFF";
  put32(out, uint32_t(body.size()));
  return out + body;
}

void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "mixer_test_XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::vector<float> constant(float v, size_t n) { return std::vector<float>(n, v); }

// ---- loadWav --------------------------------------------------------------------------------

TEST(LoadWav, DecodesPcmAndFloatMonoAndStereo) {
  TempDir dir;
  struct Case { const char* name; WavSpec spec; std::vector<float> in; std::vector<float> mono; };
  const Case cases[] = {
      {"pcm16 mono", {1, 1, 44100, 16}, {0.5f, -0.25f, 0.0f}, {0.5f, -0.25f, 0.0f}},
      {"pcm16 stereo", {1, 2, 44100, 16}, {0.5f, 0.0f, -0.5f, -0.25f}, {0.25f, -0.375f}},
      {"float mono", {3, 1, 44100, 32}, {0.125f, -1.0f}, {0.125f, -1.0f}},
      {"float stereo", {3, 2, 44100, 32}, {1.0f, 0.0f, 0.25f, 0.75f}, {0.5f, 0.5f}},
      {"extensible float", {0xFFFE, 2, 44100, 32, 3}, {0.5f, 0.5f}, {0.5f}},
      {"extensible pcm16", {0xFFFE, 1, 44100, 16, 1}, {0.5f}, {0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path p = dir.path() / (std::string(c.name) + ".wav");
    writeFile(p, wavBytes(c.spec, c.in));
    rt::ClipData clip;
    std::string error;
    ASSERT_TRUE(rt::loadWav(p.string(), clip, error)) << error;
    ASSERT_EQ(clip.samples.size(), c.mono.size());
    for (size_t i = 0; i < c.mono.size(); ++i) EXPECT_NEAR(clip.samples[i] / 32768.0, c.mono[i], 1e-4) << i;
  }
}

TEST(LoadWav, ResamplesLinearlyKeepingTheDuration) {
  TempDir dir;
  const fs::path p = dir.path() / "half_rate.wav";
  writeFile(p, wavBytes({3, 1, 22050, 32}, {0.0f, 0.5f, 1.0f, 0.5f}));
  rt::ClipData clip;
  std::string error;
  ASSERT_TRUE(rt::loadWav(p.string(), clip, error)) << error;
  const std::vector<float> expected{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.5f};
  ASSERT_EQ(clip.samples.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(clip.samples[i] / 32768.0, expected[i], 1e-4) << i;
}

// Files written by a real tool, with its own header layout (fact chunk, 18-byte fmt).
TEST(LoadWav, ReadsFilesFromAnAudioTool) {
  struct Case { const char* file; size_t frames; };
  const Case cases[] = {{"tone_float_stereo_48k.wav", 2205}, {"tone_pcm16_mono_22k.wav", 2205}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    rt::ClipData clip;
    std::string error;
    ASSERT_TRUE(rt::loadWav(std::string(COOKGAME_TEST_DIR) + "/fixtures/platform/sounds/" + c.file, clip, error))
        << error;
    EXPECT_NEAR(double(clip.samples.size()), double(c.frames), 2.0);  // 0.05 s at 44100 Hz
    float peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::fabs(s / 32768.0f));
    EXPECT_NEAR(peak, 0.5f, 0.02f);  // a sine at -6 dB
  }
}

// Found by the WAV fuzz target: two huge but finite float samples summed to infinity.
TEST(LoadWav, HugeFloatSamplesStayFiniteThroughMixingAndResampling) {
  TempDir dir;
  const fs::path p = dir.path() / "huge.wav";
  writeFile(p, wavBytes({3, 2, 22050, 32}, {3e38f, 3e38f, -3e38f, 3e38f, 3e38f, -3e38f}));
  rt::ClipData clip;
  std::string error;
  ASSERT_TRUE(rt::loadWav(p.string(), clip, error)) << error;
  for (float s : clip.samples) EXPECT_TRUE(std::isfinite(s)) << s;
}

TEST(LoadWav, BadFilesFailWithAnErrorNamingTheFile) {
  TempDir dir;
  std::string truncated = wavBytes({1, 1, 44100, 16}, constant(0.1f, 100));
  truncated.resize(truncated.size() - 50);
  std::string noData = wavBytes({1, 1, 44100, 16}, {});
  noData.replace(noData.find("data"), 4, "junk");
  struct Case { const char* name; std::string bytes; const char* says; };
  const Case cases[] = {
      {"empty", "", "RIFF"},
      {"text", "hello, I am not a sound", "RIFF"},
      {"pcm8", wavBytes({1, 1, 44100, 8}, {0.0f}), "16-bit"},
      {"pcm24", wavBytes({1, 1, 44100, 24}, {0.0f}), "16-bit"},
      {"three channels", wavBytes({1, 3, 44100, 16}, {0.0f, 0.0f, 0.0f}), "channels"},
      {"rate zero", wavBytes({1, 1, 0, 16}, {0.0f}), "rate"},
      // A rate of 1 Hz would resample one second of bytes into hours of samples.
      {"rate far below audio", wavBytes({1, 1, 1, 16}, constant(0.1f, 20000)), "rate 1;"},
      {"rate far above audio", wavBytes({1, 1, 4000000000u, 16}, {0.0f}), "rate"},
      {"truncated", truncated, "past the end"},
      {"no data", noData, "data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path p = dir.path() / (std::string(c.name) + ".wav");
    writeFile(p, c.bytes);
    rt::ClipData clip;
    std::string error;
    EXPECT_FALSE(rt::loadWav(p.string(), clip, error));
    EXPECT_NE(error.find(p.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  rt::ClipData clip;
  std::string error;
  const std::string missing = (dir.path() / "nowhere.wav").string();
  EXPECT_FALSE(rt::loadWav(missing, clip, error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
}

// ---- the mixer over a world ---------------------------------------------------------------

// Clips are constant levels (or a short ramp), so a rendered sample says which voices sound.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path root = dir_.path();
    writeFile(root / "scenes" / "build.json", "{}");
    writeFile(root / "sounds" / "low.wav", wavBytes({3, 1, 44100, 32}, constant(0.1f, 1000)));
    writeFile(root / "sounds" / "high.wav", wavBytes({3, 1, 44100, 32}, constant(0.3f, 1000)));
    writeFile(root / "sounds" / "shot.wav", wavBytes({3, 1, 44100, 32}, constant(0.25f, 8)));
    writeFile(root / "sounds" / "loud.wav", wavBytes({3, 1, 44100, 32}, constant(0.8f, 100)));
    writeFile(root / "sounds" / "ramp.wav", wavBytes({3, 1, 44100, 32}, {0.1f, 0.2f, 0.3f, 0.4f}));
    std::string error;
    ASSERT_TRUE(catalog_.scan(root.string(), error)) << error;
    ASSERT_TRUE(mixer_.loadAll(error)) << error;
  }

  rt::World& world() { return engine_.world(); }
  rt::Obj source(const std::string& name, const std::string& clip = "", bool loop = false) {
    rt::Obj o = world().create(name);
    rt::AudioSource& a = world().get(o.id())->audio.emplace();
    a.clip = clip;
    a.loop = loop;
    return o;
  }
  static void send(rt::Obj o, rt::AudioCommand::Op op, const std::string& clip = "") {
    o.audio()->pending.push_back({op, clip});
  }
  // Sync, then render `frames`; returns the left channel (checking the right matches it).
  std::vector<float> play(int frames) {
    mixer_.sync(engine_.audioSources());
    std::vector<float> out(2 * size_t(frames), 99.0f);
    mixer_.render(out.data(), frames);
    std::vector<float> left;
    for (int i = 0; i < frames; ++i) {
      EXPECT_EQ(out[2 * i], out[2 * i + 1]);
      left.push_back(out[2 * i]);
    }
    return left;
  }

  TempDir dir_;
  rt::AssetCatalog catalog_;
  rt::Mixer mixer_{catalog_};
  rt::Engine engine_;
};

// Clips are kept as 16-bit samples: a level comes back within a few steps of 1/32768.
constexpr float kSampleStep = 1e-4f;

// Every rendered sample at `v`.
::testing::AssertionResult level(const std::vector<float>& got, float v) {
  for (size_t i = 0; i < got.size(); ++i)
    if (std::fabs(got[i] - v) > kSampleStep)
      return ::testing::AssertionFailure() << "sample " << i << " is " << got[i] << ", not " << v;
  return ::testing::AssertionSuccess();
}

TEST_F(MixerTest, OneShotsOverlapAndEndWithTheirClip) {
  rt::Obj fx = source("effect");
  send(fx, rt::AudioCommand::Op::OneShot, "shot");
  EXPECT_TRUE(level(play(4), 0.25f));
  send(fx, rt::AudioCommand::Op::OneShot, "shot");
  EXPECT_EQ(mixer_.voiceCount(), 1);
  EXPECT_TRUE(level(play(4), 0.5f));  // the first one's second half under the second's start
  EXPECT_EQ(mixer_.voiceCount(), 1);    // the first has ended with its clip
  EXPECT_TRUE(level(play(4), 0.25f));
  EXPECT_EQ(mixer_.voiceCount(), 0);
  EXPECT_TRUE(level(play(4), 0.0f));
}

TEST_F(MixerTest, NewPlayReplacesTheLoopAtOnceAndLeavesOneShotsAlone) {
  rt::Obj loop = source("loop", "low", true);
  send(loop, rt::AudioCommand::Op::Play, "low");
  EXPECT_TRUE(level(play(16), 0.1f));
  send(loop, rt::AudioCommand::Op::OneShot, "shot");
  send(loop, rt::AudioCommand::Op::Play, "high");
  // Same frame, same buffer: only the new loop and the one-shot, nothing of the old loop.
  EXPECT_TRUE(level(play(8), 0.55f));
  EXPECT_EQ(mixer_.voiceCount(), 1);
  EXPECT_TRUE(level(play(8), 0.3f));
}

TEST_F(MixerTest, LoopWrapsWithoutAGapWithinAndAcrossBuffers) {
  rt::Obj loop = source("loop", "ramp", true);
  send(loop, rt::AudioCommand::Op::Play);  // the source's own clip
  const std::vector<float> first = play(6);
  const std::vector<float> second = play(5);
  const std::vector<float> expected{0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f};
  std::vector<float> got = first;
  got.insert(got.end(), second.begin(), second.end());
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], kSampleStep) << i;
}

TEST_F(MixerTest, NonLoopingPlayEndsAtTheClipsEnd) {
  rt::Obj src = source("plain", "ramp", false);
  send(src, rt::AudioCommand::Op::Play);
  const std::vector<float> got = play(6);
  EXPECT_NEAR(got[3], 0.4f, kSampleStep);
  EXPECT_FLOAT_EQ(got[4], 0.0f);
  EXPECT_EQ(mixer_.voiceCount(), 0);
}

TEST_F(MixerTest, VolumeAppliesAtOnceAndZeroIsSilence) {
  rt::Obj loop = source("loop", "high", true);
  send(loop, rt::AudioCommand::Op::Play);
  send(loop, rt::AudioCommand::Op::OneShot, "loud");
  struct Case { float volume; float level; };
  // A volume that is not a number or lies outside 0..1 never reaches the samples as such.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (const Case& c : {Case{1.0f, 1.0f}, Case{0.5f, 0.55f}, Case{0.0f, 0.0f}, Case{0.5f, 0.55f}, Case{nan, 0.0f},
                        Case{5.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{inf, 0.0f}, Case{-inf, 0.0f}, Case{0.5f, 0.55f}}) {
    SCOPED_TRACE(c.volume);
    loop.audio()->volume = c.volume;
    EXPECT_TRUE(level(play(8), c.level));  // 0.3 + 0.8 clips to 1 at full volume
  }
  EXPECT_EQ(mixer_.voiceCount(), 2);  // muted voices keep their place
}

TEST_F(MixerTest, StopEndsTheSourcesVoiceButNotItsOneShots) {
  rt::Obj loop = source("loop", "low", true);
  send(loop, rt::AudioCommand::Op::Play);
  send(loop, rt::AudioCommand::Op::OneShot, "shot");
  play(2);
  send(loop, rt::AudioCommand::Op::Stop);
  EXPECT_TRUE(level(play(6), 0.25f));
  EXPECT_TRUE(level(play(6), 0.0f));
  EXPECT_EQ(mixer_.voiceCount(), 0);
  send(loop, rt::AudioCommand::Op::Stop);  // stopping a stopped source is harmless
  EXPECT_TRUE(level(play(4), 0.0f));
}

TEST_F(MixerTest, SourcesThatGoTakeTheirVoicesAndKeptOnesPlayOn) {
  rt::Obj music = source("music", "low", true);
  world().keepAcrossLoads(music);
  rt::Obj loop = source("loop", "high", true);
  rt::Obj shortLived = source("doomed", "high", true);
  for (rt::Obj o : {music, loop, shortLived}) send(o, rt::AudioCommand::Op::Play);
  EXPECT_TRUE(level(play(4), 0.7f));

  world().destroy(shortLived);  // its voice goes with the request, before the end-of-frame flush
  EXPECT_TRUE(level(play(4), 0.4f));
  world().flushDestroyed();
  world().clearScene();  // a scene unload ends the scene's loops
  EXPECT_TRUE(level(play(4), 0.1f));
  EXPECT_EQ(mixer_.voiceCount(), 1);
}

// A copy that removes itself in the frame it is created must not be heard for that frame.
TEST_F(MixerTest, SourceAlreadyBeingDestroyedStartsNothing) {
  rt::Obj copy = source("copy", "high", true);
  send(copy, rt::AudioCommand::Op::Play);
  world().destroy(copy);
  EXPECT_TRUE(level(play(4), 0.0f));
  EXPECT_EQ(mixer_.voiceCount(), 0);
}

TEST_F(MixerTest, SumIsClampedAndPauseIsSilenceThatHoldsThePlace) {
  rt::Obj fx = source("effect");
  send(fx, rt::AudioCommand::Op::OneShot, "loud");
  send(fx, rt::AudioCommand::Op::OneShot, "loud");
  EXPECT_TRUE(level(play(4), 1.0f));

  rt::Obj loop = source("loop", "ramp", true);
  send(loop, rt::AudioCommand::Op::Play);
  loop.audio()->volume = 0.5f;
  fx.audio()->volume = 0;
  mixer_.setPaused(true);
  EXPECT_TRUE(level(play(3), 0.0f));
  mixer_.setPaused(false);
  const std::vector<float> got = play(2);
  EXPECT_NEAR(got[0], 0.05f, kSampleStep);  // the ramp starts where it was left: at its beginning
  EXPECT_NEAR(got[1], 0.1f, kSampleStep);
}

TEST_F(MixerTest, UnknownClipPlaysNothingAndStillReplacesTheOldLoop) {
  rt::Obj loop = source("loop", "low", true);
  send(loop, rt::AudioCommand::Op::Play);
  play(2);
  send(loop, rt::AudioCommand::Op::Play, "no_such_clip");
  send(loop, rt::AudioCommand::Op::OneShot, "no_such_clip");
  EXPECT_TRUE(level(play(4), 0.0f));
  EXPECT_EQ(mixer_.voiceCount(), 0);
}

// A window's first frame: the load is put off, and what the frame plays is read as it plays,
// so it sounds from that frame on; a loop and a one-shot alike.
TEST_F(MixerTest, ASoundPlayedBeforeTheLoadIsReadAtOnceAndSoundsOnTime) {
  rt::Mixer late(catalog_);
  late.startLoadingAll();
  EXPECT_FALSE(late.loadingDone());
  rt::Obj loop = source("loop", "low", true);
  send(loop, rt::AudioCommand::Op::Play);
  send(loop, rt::AudioCommand::Op::OneShot, "shot");
  late.sync(engine_.audioSources());
  ASSERT_EQ(late.voiceCount(), 2);
  std::vector<float> out(8);
  late.render(out.data(), 4);
  EXPECT_NEAR(out[0], 0.1f + 0.25f, kSampleStep);
  late.runPendingLoad();
  std::string error;
  EXPECT_TRUE(late.finishLoading(error)) << error;
  EXPECT_TRUE(late.loadingDone());
  EXPECT_NE(late.clip("high"), nullptr);
}

// Plays asked for while the background load runs (the loader may hold that very clip) start
// in the frame that asks; a stop in the next frame ends them.
TEST_F(MixerTest, APlayDuringTheBackgroundLoadStartsInItsFrame) {
  for (const char* name : {"low", "high", "ramp"}) {
    SCOPED_TRACE(name);
    rt::Mixer late(catalog_);
    late.startLoadingAll();
    late.runPendingLoad();
    rt::Obj music = source("music", name, true);
    send(music, rt::AudioCommand::Op::Play);
    late.sync(engine_.audioSources());
    EXPECT_EQ(late.voiceCount(), 1);
    send(music, rt::AudioCommand::Op::Stop);
    late.sync(engine_.audioSources());
    EXPECT_EQ(late.voiceCount(), 0);
    std::string error;
    EXPECT_TRUE(late.finishLoading(error)) << error;
  }
}

// Sounds nobody played are read only once the load is let go: a file fixed before then
// loads clean.
TEST(MixerLoad, ClipsNotPlayedAreReadOnlyWhenThePutOffLoadRuns) {
  TempDir dir;
  writeFile(dir.path() / "scenes" / "build.json", "{}");
  writeFile(dir.path() / "sounds" / "good.wav", wavBytes({1, 1, 44100, 16}, {0.5f}));
  writeFile(dir.path() / "sounds" / "later.wav", "not a wav yet");
  rt::AssetCatalog catalog;
  std::string error;
  ASSERT_TRUE(catalog.scan(dir.path().string(), error)) << error;
  rt::Mixer mixer(catalog);
  mixer.startLoadingAll();
  EXPECT_NE(mixer.clip("good"), nullptr);
  writeFile(dir.path() / "sounds" / "later.wav", wavBytes({1, 1, 44100, 16}, {0.25f}));
  EXPECT_TRUE(mixer.finishLoading(error)) << error;
  EXPECT_NE(mixer.clip("later"), nullptr);
}

TEST(MixerLoad, LoadAllNamesEveryFileThatFailedAndKeepsTheGoodOnes) {
  TempDir dir;
  writeFile(dir.path() / "scenes" / "build.json", "{}");
  writeFile(dir.path() / "sounds" / "good.wav", wavBytes({1, 1, 44100, 16}, {0.5f}));
  writeFile(dir.path() / "sounds" / "broken.wav", "not a wav");
  writeFile(dir.path() / "sounds" / "odd.wav", wavBytes({1, 1, 44100, 24}, {0.0f}));
  rt::AssetCatalog catalog;
  std::string error;
  ASSERT_TRUE(catalog.scan(dir.path().string(), error)) << error;
  rt::Mixer mixer(catalog);
  EXPECT_FALSE(mixer.loadAll(error));
  EXPECT_NE(error.find((dir.path() / "sounds" / "broken.wav").string()), std::string::npos) << error;
  EXPECT_NE(error.find((dir.path() / "sounds" / "odd.wav").string()), std::string::npos) << error;
  EXPECT_EQ(error.find("good.wav"), std::string::npos) << error;
  EXPECT_NE(mixer.clip("good"), nullptr);
  EXPECT_EQ(mixer.clip("broken"), nullptr);
}

// Sounds that arrive after the start: the load leaves them out without an error, and once
// their files are there they join what plays, the loop already playing going on untouched,
// and a play asked for meanwhile starts.
TEST_F(MixerTest, HeldBackClipsJoinLaterWithoutStoppingWhatPlays) {
  const fs::path late = dir_.path() / "sounds" / "late.wav";
  writeFile(late, wavBytes({3, 1, 44100, 32}, constant(0.2f, 100)));
  std::string error;
  ASSERT_TRUE(catalog_.scan(dir_.path().string(), error)) << error;
  fs::remove(late);
  rt::Mixer mixer(catalog_);
  mixer.holdBack({"late"});
  ASSERT_TRUE(mixer.loadAll(error)) << error;
  EXPECT_EQ(mixer.clip("late"), nullptr);
  rt::Obj loop = source("loop", "low", true);
  send(loop, rt::AudioCommand::Op::Play);
  mixer.sync(engine_.audioSources());
  ASSERT_EQ(mixer.voiceCount(), 1);

  rt::Obj early = source("early", "late", true);
  send(early, rt::AudioCommand::Op::Play);
  mixer.sync(engine_.audioSources());
  EXPECT_EQ(mixer.voiceCount(), 1);

  // Not there yet: named as missing; there: added, and asking again adds nothing twice.
  EXPECT_FALSE(mixer.addClips({"late"}, error));
  EXPECT_NE(error.find("late"), std::string::npos) << error;
  mixer.holdBack({"late"});
  writeFile(late, wavBytes({3, 1, 44100, 32}, constant(0.2f, 100)));
  EXPECT_TRUE(mixer.addClips({"late", "low"}, error)) << error;
  ASSERT_NE(mixer.clip("late"), nullptr);
  mixer.sync(engine_.audioSources());
  EXPECT_EQ(mixer.voiceCount(), 2);
  std::vector<float> out(2 * 10);
  mixer.render(out.data(), 10);
  EXPECT_NEAR(out[0], 0.1f + 0.2f, kSampleStep);
}

TEST(MixerLoad, BackgroundLoadReportsTheSameFailuresOnce) {
  TempDir dir;
  writeFile(dir.path() / "scenes" / "build.json", "{}");
  writeFile(dir.path() / "sounds" / "good.wav", wavBytes({1, 1, 44100, 16}, {0.5f}));
  writeFile(dir.path() / "sounds" / "broken.wav", "not a wav");
  rt::AssetCatalog catalog;
  std::string error;
  ASSERT_TRUE(catalog.scan(dir.path().string(), error)) << error;
  rt::Mixer mixer(catalog);
  mixer.startLoadingAll();
  rt::Engine engine;
  mixer.sync(engine.audioSources());  // takes the clips over; the failure waits to be asked for
  EXPECT_NE(mixer.clip("good"), nullptr);
  EXPECT_FALSE(mixer.finishLoading(error));
  EXPECT_NE(error.find((dir.path() / "sounds" / "broken.wav").string()), std::string::npos) << error;
  EXPECT_TRUE(mixer.finishLoading(error));
  EXPECT_EQ(error, "");
}

}  // namespace
