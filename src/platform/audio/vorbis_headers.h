// Checks Ogg Vorbis bytes before the decoder sees them: the decoder trusts sizes and indices
// in the headers and writes out of bounds on a damaged file, so a clip is turned away here
// with a message instead.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// True when `bytes` are one whole Ogg stream of pages (each page's checksum right, the first
// beginning it, the last ending it) whose three Vorbis headers are complete and consistent:
// sizes within their packet, every index within what it indexes. `why` says what is wrong.
bool checkOggVorbis(std::string_view bytes, std::string& why);

// The Ogg page checksum over `n` bytes (with the page's own checksum field zeroed).
uint32_t oggCrc(const unsigned char* p, size_t n, uint32_t crc = 0);

}  // namespace rt
