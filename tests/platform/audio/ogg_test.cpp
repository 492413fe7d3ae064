#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/audio/mixer.h"
#include "platform/audio/ogg_reader.h"
#include "platform/audio/vorbis_headers.h"
#include "platform/audio/vorbis_stream.h"
#include "platform/audio/wav_reader.h"
#include "platform/load/assets.h"
#include "platform/engine.h"
#include "platform/scene/world.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSourceSounds = fs::path(COOKGAME_TEST_DIR) / ".." / "assets" / "sounds";
const fs::path kBuiltSounds = fs::path(COOKGAME_ASSET_DIR) / "sounds";

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A clip's samples whether it is held decoded or kept for streaming.
std::vector<int16_t> decodedSamples(const rt::ClipData& clip) {
  if (!clip.streamed()) return clip.samples;
  std::string why;
  auto stream = rt::VorbisStream::open(clip.encoded, why);
  EXPECT_TRUE(stream) << why;
  std::vector<int16_t> out(clip.streamLength + 4096);
  if (stream) out.resize(stream->read(out.data(), out.size()));
  return out;
}

double energy(const std::vector<int16_t>& s) {
  double e = 0;
  for (int16_t x : s) e += double(x) * x;
  return e;
}

// Vorbis keeps what is heard, not the waveform: a tone comes back within a few dB of its
// source, while noise comes back as other noise of the same loudness.
TEST(LoadOgg, ShippedClipsDecodeToTheirSourceWithinTheCodecsTolerance) {
  struct Case {
    const char* name;
    bool streamed;
    double minSnrDb;  // 0: noise, compared by loudness alone
  };
  const Case cases[] = {{"select", false, 20}, {"lvlwin", false, 18}, {"buttonClick", false, 15},
                        {"boiling", false, 0}, {"music", true, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::ClipData wav, ogg;
    std::string error;
    ASSERT_TRUE(rt::loadWav((kSourceSounds / (std::string(c.name) + ".wav")).string(), wav, error)) << error;
    ASSERT_TRUE(rt::loadOgg((kBuiltSounds / (std::string(c.name) + ".ogg")).string(), ogg, error)) << error;
    EXPECT_EQ(ogg.streamed(), c.streamed);
    EXPECT_EQ(ogg.samples.empty(), c.streamed);  // a streamed clip holds no decoded samples
    const std::vector<int16_t> got = decodedSamples(ogg);
    ASSERT_EQ(got.size(), wav.samples.size());
    EXPECT_EQ(ogg.length(), wav.samples.size());
    const double loudness = 10 * std::log10(energy(got) / energy(wav.samples));
    EXPECT_NEAR(loudness, 0.0, 1.5);
    if (c.minSnrDb > 0) {
      double err = 0;
      for (size_t i = 0; i < got.size(); ++i) err += std::pow(double(got[i]) - wav.samples[i], 2);
      EXPECT_GE(10 * std::log10(energy(wav.samples) / err), c.minSnrDb);
    }
  }
}

// A stereo clip is mixed down to mono by averaging its channels, as a WAV is: the fixture's
// left channel is a sine at -6 dB and its right is silent.
TEST(LoadOgg, StereoIsAveragedToMono) {
  rt::ClipData clip;
  std::string error;
  ASSERT_TRUE(rt::loadOgg(std::string(COOKGAME_TEST_DIR) + "/fixtures/platform/sounds/tone_left_stereo_44k.ogg",
                          clip, error))
      << error;
  EXPECT_EQ(clip.samples.size(), 8820u);  // 0.2 s
  float peak = 0;
  for (int16_t s : clip.samples) peak = std::max(peak, std::fabs(s / 32768.0f));
  EXPECT_NEAR(peak, 0.25f, 0.03f);
}

TEST(LoadOgg, DamagedFilesFailWithOneLineNamingTheFile) {
  const std::string good = readAll(kBuiltSounds / "select.ogg");
  ASSERT_GT(good.size(), 400u);
  std::string flipped = good;
  for (size_t i = 30; i < 90; ++i) flipped[i] = char(flipped[i] ^ 0x5A);  // inside the headers
  struct Case {
    const char* label;
    std::string bytes;
  };
  const Case cases[] = {{"empty", ""},
                        {"not ogg", "RIFF....WAVEfmt "},
                        {"headers only", good.substr(0, 120)},
                        {"cut short", good.substr(0, good.size() / 2)},
                        {"damaged headers", flipped}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    rt::ClipData clip;
    std::string error;
    EXPECT_FALSE(rt::decodeOgg(c.bytes, "sounds/x.ogg", clip, error));
    EXPECT_EQ(error.rfind("sounds/x.ogg: ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// Writes `value` at `at` and makes every page's checksum right again, as a file damaged by
// whatever wrote it would have them.
std::string withField(std::string b, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(value >> (8 * i));
  for (size_t page = 0; page + 27 <= b.size();) {
    auto* h = reinterpret_cast<unsigned char*>(&b[page]);
    size_t size = 27 + h[26];
    for (size_t i = 0; i < h[26]; ++i) size += h[27 + i];
    h[22] = h[23] = h[24] = h[25] = 0;
    const uint32_t crc = rt::oggCrc(h, size);
    for (int i = 0; i < 4; ++i) h[22 + i] = static_cast<unsigned char>(crc >> (8 * i));
    page += size;
  }
  return b;
}

// Comment headers whose sizes run past their packet once made the decoder write or read far
// outside its memory. Each is the shipped clip with one field changed and checksums made right.
TEST(LoadOgg, HeadersWhoseSizesRunPastTheirPacketAreTurnedAway) {
  const std::string good = readAll(kBuiltSounds / "select.ogg");
  const size_t comment = good.find("\x03vorbis");
  ASSERT_NE(comment, std::string::npos);
  const size_t vendor = comment + 7;  // vendor length, then the vendor, the count and the comments
  const uint32_t vendorLength = uint32_t(uint8_t(good[vendor])) | uint32_t(uint8_t(good[vendor + 1])) << 8;
  ASSERT_GE(vendorLength, 12u);
  const std::string shortVendor = withField(good, vendor, vendorLength - 8);
  const std::string oneComment = withField(shortVendor, vendor + 4 + vendorLength - 8, 1);
  std::string audioByte = good;  // checksums left as they were
  audioByte[good.size() - 8] = char(audioByte[good.size() - 8] ^ 0x10);
  struct Case {
    const char* label;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"vendor longer than the packet", withField(good, vendor, 0xF4000034), "vendor"},
      {"more comments than the packet holds", withField(good, vendor + 4 + vendorLength, 0x64646464), "comments"},
      {"a comment longer than the packet", withField(oneComment, vendor + 4 + vendorLength - 4, 0xB1279CE7), "comment"},
      {"a byte of audio changed", audioByte, "checksum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    rt::ClipData clip;
    std::string error;
    EXPECT_FALSE(rt::decodeOgg(c.bytes, "sounds/x.ogg", clip, error));
    EXPECT_EQ(error.rfind("sounds/x.ogg: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // The untouched clip, checksums rewritten the same way, still reads.
  rt::ClipData clip;
  std::string error;
  EXPECT_TRUE(rt::decodeOgg(withField(good, vendor, vendorLength), "sounds/x.ogg", clip, error)) << error;
}

// Every clip we ship passes the header check: it must turn away damage, not our encoder's output.
TEST(LoadOgg, EveryShippedClipPassesTheHeaderCheck) {
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(kBuiltSounds)) {
    if (entry.path().extension() != ".ogg") continue;
    ++seen;
    std::string why;
    EXPECT_TRUE(rt::checkOggVorbis(readAll(entry.path()), why)) << entry.path() << ": " << why;
  }
  EXPECT_GT(seen, 10);
}

// The music as the game plays it: streamed from its Ogg bytes, looping without a seam, and
// going on untouched while the scenes around it load.
class StreamedMusic : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("cook_stream_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "sounds");
    fs::create_directories(root_ / "scenes");
    std::ofstream(root_ / "scenes" / "build.json") << R"({"0": "empty.json"})";
    std::ofstream(root_ / "scenes" / "empty.json") << R"({"objects": []})";
    fs::copy_file(kBuiltSounds / "music.ogg", root_ / "sounds" / "music.ogg");
    std::string error;
    ASSERT_TRUE(engine_.assets().scan(root_.string(), error)) << error;
    ASSERT_TRUE(engine_.loadSceneNow(0));
    ASSERT_TRUE(mixer_.loadAll(error)) << error;
    ASSERT_TRUE(mixer_.clip("music") && mixer_.clip("music")->streamed());
    whole_ = decodedSamples(*mixer_.clip("music"));
  }
  void TearDown() override { fs::remove_all(root_); }

  // Render `frames` in blocks of `block`; the left channel.
  std::vector<float> render(size_t frames, int block) {
    std::vector<float> left, out;
    while (left.size() < frames) {
      const int n = int(std::min<size_t>(block, frames - left.size()));
      out.assign(2 * size_t(n), 0);
      mixer_.render(out.data(), n);
      for (int i = 0; i < n; ++i) left.push_back(out[2 * i]);
    }
    return left;
  }

  // The music's object, playing.
  rt::Obj startMusic() {
    rt::Obj bgs = engine_.world().create("BgS");
    rt::AudioSource& a = engine_.world().get(bgs.id())->audio.emplace();
    a.clip = "music";
    a.loop = true;
    a.pending.push_back({rt::AudioCommand::Op::Play, ""});
    mixer_.sync(engine_.audioSources());
    return bgs;
  }

  fs::path root_;
  rt::Engine engine_;
  rt::Mixer mixer_{engine_.assets()};
  std::vector<int16_t> whole_;
};

TEST_F(StreamedMusic, LoopsWithoutASeamAcrossBlocksOfAnySize) {
  startMusic();
  // Past the end twice, in blocks that never meet the loop point evenly.
  const size_t frames = 2 * whole_.size() + 5000;
  const std::vector<float> got = render(frames, 1237);
  for (size_t i = 0; i < frames; ++i) {
    const float want = float(whole_[i % whole_.size()]) / 32768.0f;
    ASSERT_NEAR(got[i], want, 1e-6f) << "frame " << i;
  }
}

TEST_F(StreamedMusic, PlaysOnFromWhereItWasThroughReloadsOfTheScene) {
  engine_.world().keepAcrossLoads(startMusic());
  const size_t before = 30000;
  render(before, 4096);
  for (int reload = 0; reload < 2; ++reload) {
    ASSERT_TRUE(engine_.loadSceneNow(0));
    mixer_.sync(engine_.audioSources());
  }
  const std::vector<float> got = render(20000, 4096);
  for (size_t i = 0; i < got.size(); ++i)
    ASSERT_NEAR(got[i], float(whole_[before + i]) / 32768.0f, 1e-6f) << "frame " << i;
}

}  // namespace
