// WAV reader: 16-bit PCM or float WAV into the mono samples the mixer plays.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/clip.h"

namespace rt {

// Read a 16-bit PCM or float WAV file into mono samples at kClipRate.
bool loadWav(const std::string& path, ClipData& out, std::string& error);
// The same from bytes in memory; `path` only names them in errors.
bool decodeWav(const uint8_t* bytes, size_t size, const std::string& path, ClipData& out, std::string& error);

}  // namespace rt
