/*
 * Turns decoded float samples into the mixer's 16-bit format and picks the reader for a path.
 */
#include "platform/audio/clip.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/ogg_reader.h"
#include "platform/audio/wav_reader.h"

namespace rt {

namespace {

// The scale 16-bit WAVs are read with, so they come back sample for sample.
int16_t toSample16(float s) {
  // lround has no defined result for NaN or infinity, so they become silence.
  if (!std::isfinite(s)) return 0;
  // The inner clamp keeps lround in range; the outer one brings 1.0, which scales to 32768, down
  // to 32767.
  return static_cast<int16_t>(std::clamp<long>(std::lround(std::clamp(s, -2.0f, 2.0f) * 32768.0f), -32768, 32767));
}

}  // namespace

std::vector<int16_t> toClipSamples(const std::vector<float>& in, uint32_t rate) {
  std::vector<int16_t> out;
  if (rate == static_cast<uint32_t>(kClipRate) || in.empty()) {
    out.reserve(in.size());
    for (float s : in) out.push_back(toSample16(s));
    return out;
  }
  const double step = static_cast<double>(rate) / kClipRate;
  // At 22050 Hz step is 0.5, so 100 samples become 200.
  const size_t n = static_cast<size_t>(std::llround(static_cast<double>(in.size()) / step));
  out.resize(n > 0 ? n : 1);
  for (size_t i = 0; i < out.size(); ++i) {
    const double at = static_cast<double>(i) * step;
    const size_t i0 = static_cast<size_t>(at);
    // The last positions have no right neighbour: there, i = 199 falls at 99.5 and repeats the
    // final sample.
    if (i0 + 1 >= in.size()) {
      out[i] = toSample16(in.back());
      continue;
    }
    const float frac = static_cast<float>(at - static_cast<double>(i0));
    out[i] = toSample16(in[i0] + (in[i0 + 1] - in[i0]) * frac);
  }
  return out;
}

bool loadClip(const std::string& path, ClipData& out, std::string& error) {
  const bool ogg = path.size() >= 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
  return ogg ? loadOgg(path, out, error) : loadWav(path, out, error);
}

}  // namespace rt
