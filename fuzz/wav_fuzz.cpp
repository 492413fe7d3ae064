// The WAV reader on any bytes: finite samples or an error. (A float file may hold loud samples;
// the mixer clamps what it plays.)
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/audio/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rt::ClipData clip;
  std::string error;
  if (!rt::decodeWav(data, size, "fuzz.wav", clip, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (float s : clip.samples)
    if (!std::isfinite(s)) std::abort();
  return 0;
}
