// A clip as the mixer plays it, and what every clip reader shares: the rates it accepts and the
// step onto the mixer's format, mono 16-bit samples at kClipRate.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

inline constexpr int kClipRate = 44100;  // every clip is resampled to this
// A rate far below any audio would turn a small file into gigabytes of resampled samples.
inline constexpr uint32_t kMinClipRate = 1000, kMaxClipRate = 384000;

struct ClipData {
  std::vector<int16_t> samples;  // mono, at kClipRate; empty for a streamed clip
  // A long clip (the music) keeps its Ogg bytes and is decoded a block at a time as it plays.
  std::string encoded;
  size_t streamLength = 0;  // a streamed clip's samples
  bool streamed() const { return !encoded.empty(); }
  size_t length() const { return streamed() ? streamLength : samples.size(); }
};

// Linear interpolation from `rate` onto kClipRate; the clip keeps its duration. Samples are
// clamped to [-1, 1] on the way to 16 bits.
std::vector<int16_t> toClipSamples(const std::vector<float>& mono, uint32_t rate);
// Read a clip by its file's extension, .ogg or .wav.
bool loadClip(const std::string& path, ClipData& out, std::string& error);

}  // namespace rt
