// WAV reading for the mixer: 16-bit PCM or 32-bit float, mono or stereo, any rate, turned into
// mono 16-bit samples at the mixer's rate.
#include "platform/audio/wav_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "platform/base/bounded_file.h"

namespace rt {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Float samples may pass the nominal 1.0 and are kept up to this bound, so a stereo sum stays
// within 16 either way.
constexpr float kMaxFloatSample = 8;
// The longest clip we would ship is a few minutes of music.
constexpr size_t kMaxWavBytes = size_t{256} << 20;

uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
uint32_t u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

bool fail(std::string& error, const std::string& path, const std::string& what) {
  error = path + ": " + what;
  return false;
}

}  // namespace

bool loadWav(const std::string& path, ClipData& out, std::string& error) {
  std::string text, why;
  switch (readBoundedFile(path, kMaxWavBytes, text, why)) {
    case FileRead::Ok: break;
    case FileRead::Missing: return fail(error, path, "cannot open (no such file)");
    case FileRead::Failed: return fail(error, path, why);
  }
  return decodeWav(reinterpret_cast<const uint8_t*>(text.data()), text.size(), path, out, error);
}

// Collects the fmt and data chunks first and interprets them only after the walk, so their order
// in the file does not matter. `out` is written only after the last check, so a failed decode
// leaves it as it was.
bool decodeWav(const uint8_t* bytesIn, size_t byteCount, const std::string& path, ClipData& out, std::string& error) {
  const std::span<const uint8_t> bytes(bytesIn, byteCount);
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return fail(error, path, "not a RIFF/WAVE file");

  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  bool haveFmt = false;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;

  size_t at = 12;
  // Fewer than 8 bytes left cannot hold a chunk header and are ignored. If a chunk kind repeats,
  // the last one counts.
  while (at + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + at;
    const size_t size = u32(chunk + 4);
    const size_t bodyAt = at + 8;
    // Compared with the bytes left rather than by adding to `bodyAt`, a sum that could wrap where
    // size_t has 32 bits.
    if (size > bytes.size() - bodyAt) {
      if (std::memcmp(chunk, "data", 4) == 0) return fail(error, path, "data chunk runs past the end of the file (truncated?)");
      return fail(error, path, "chunk runs past the end of the file (truncated?)");
    }
    const uint8_t* body = bytes.data() + bodyAt;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) return fail(error, path, "fmt chunk too short");
      format = u16(body);
      channels = u16(body + 2);
      rate = u32(body + 4);
      bits = u16(body + 14);
      // Extensible headers carry the real format in the first two bytes of the sub-format GUID.
      if (format == kFormatExtensible) {
        if (size < 40) return fail(error, path, "extensible fmt chunk too short");
        format = u16(body + 24);
      }
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = body;
      dataSize = size;
    }
    // A body of 5 bytes advances by 6. If the last chunk lacks its pad byte, `at` ends one past
    // the file and the loop stops.
    at = bodyAt + size + (size & 1);  // chunks are padded to even sizes
  }

  if (!haveFmt) return fail(error, path, "no fmt chunk");
  // An empty data chunk still sets the pointer, so it passes here and gives a clip made from zero
  // frames.
  if (!data) return fail(error, path, "no data chunk");
  if (channels != 1 && channels != 2)
    return fail(error, path, std::to_string(channels) + " channels; only mono or stereo is supported");
  if (rate < kMinClipRate || rate > kMaxClipRate)
    return fail(error, path, "sample rate " + std::to_string(rate) + "; only " + std::to_string(kMinClipRate) + " to " +
                                 std::to_string(kMaxClipRate) + " Hz is supported");
  const bool pcm16 = format == kFormatPcm && bits == 16;
  const bool float32 = format == kFormatFloat && bits == 32;
  if (!pcm16 && !float32)
    return fail(error, path,
                "format " + std::to_string(format) + " with " + std::to_string(bits) +
                    " bits; only 16-bit PCM or 32-bit float is supported (re-export it, e.g. sox in.wav -b 16 out.wav)");

  const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
  // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame,
  // make 2 frames. The format checks above rule out a zero divisor.
  const size_t frames = dataSize / frameBytes;
  std::vector<float> mono(frames);
  for (size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) {
      const uint8_t* p = data + f * frameBytes + static_cast<size_t>(c) * (bits / 8);
      float s;
      if (pcm16) {
        // The cast to int16_t brings back the sign: 0x8000 becomes -32768, which scales to -1.0.
        s = static_cast<float>(static_cast<int16_t>(u16(p))) / 32768.0f;
      } else {
        const uint32_t raw = u32(p);
        std::memcpy(&s, &raw, sizeof s);
        // A NaN would poison the whole mix, not just this clip, and so would the sum of two
        // huge samples; no real recording comes near this bound.
        if (!std::isfinite(s)) s = 0;
        // Infinities were already turned into 0 above, so only finite values are limited here.
        s = std::clamp(s, -kMaxFloatSample, kMaxFloatSample);
      }
      sum += s;
    }
    // Averaging rather than adding keeps stereo at the level of mono: 0.5 and 0.25 give 0.375.
    mono[f] = sum / static_cast<float>(channels);
  }

  // Starts from a fresh ClipData so that nothing of an earlier clip in `out` remains beside the
  // new samples.
  out = ClipData{};
  out.samples = toClipSamples(mono, rate);
  return true;
}

}  // namespace rt
