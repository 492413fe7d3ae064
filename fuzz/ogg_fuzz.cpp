// The Ogg reader on any bytes: a clip or an error of one line. A clip kept for streaming must
// also play through to its end (and loop back) without hanging. Each input is also tried with
// its pages' checksums made right, so the fuzzer gets past them to the Vorbis headers and the
// decoder behind them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/ogg_reader.h"
#include "platform/audio/vorbis_headers.h"
#include "platform/audio/vorbis_stream.h"

namespace {

void readOne(const std::string& bytes) {
  rt::ClipData clip;
  std::string error;
  if (!rt::decodeOgg(bytes, "fuzz.ogg", clip, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return;
  }
  if (!clip.streamed()) return;
  std::string why;
  auto stream = rt::VorbisStream::open(clip.encoded, why);
  if (!stream) std::abort();  // it opened once when the clip was read
  std::vector<int16_t> block(4096);
  // Twice through, as a loop plays it; no further than its length says, which bounds the time.
  for (int pass = 0; pass < 2; ++pass) {
    size_t total = 0;
    while (total <= clip.streamLength && stream->read(block.data(), block.size()) == block.size()) total += block.size();
    if (!stream->rewind()) break;
  }
}

// Rewrites the checksum of every whole page found where the previous one ended.
bool fixChecksums(std::string& b) {
  bool changed = false;
  size_t at = 0;
  while (b.size() - at >= 27 && b.compare(at, 4, "OggS") == 0) {
    auto* h = reinterpret_cast<unsigned char*>(&b[at]);
    size_t size = 27 + h[26];
    if (b.size() - at < size) break;
    for (size_t i = 0; i < h[26]; ++i) size += h[27 + i];
    if (b.size() - at < size) break;
    const uint32_t was = uint32_t{h[22]} | uint32_t{h[23]} << 8 | uint32_t{h[24]} << 16 | uint32_t{h[25]} << 24;
    h[22] = h[23] = h[24] = h[25] = 0;
    const uint32_t crc = rt::oggCrc(h, size);
    for (int i = 0; i < 4; ++i) h[22 + i] = static_cast<unsigned char>(crc >> (8 * i));
    changed |= crc != was;
    at += size;
  }
  return changed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  readOne(bytes);
  if (fixChecksums(bytes)) readOne(bytes);
  return 0;
}
