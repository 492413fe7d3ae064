// The Ogg reader on any bytes: a clip or an error of one line. A clip kept for streaming must
// also play through to its end (and loop back) without hanging.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/ogg_reader.h"
#include "platform/audio/vorbis_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rt::ClipData clip;
  std::string error;
  if (!rt::decodeOgg(std::string(reinterpret_cast<const char*>(data), size), "fuzz.ogg", clip, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  if (!clip.streamed()) return 0;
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
  return 0;
}
