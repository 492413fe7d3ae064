#include "platform/audio/vorbis_stream.h"

#include <algorithm>
#include <climits>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace rt {

std::unique_ptr<VorbisStream> VorbisStream::open(const std::string& bytes, std::string& why) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    why = "too large for an Ogg clip";
    return nullptr;
  }
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<int>(bytes.size()), &error, nullptr);
  if (!v) {
    why = "not an Ogg Vorbis stream (decoder error " + std::to_string(error) + ")";
    return nullptr;
  }
  return std::unique_ptr<VorbisStream>(new VorbisStream(v));
}

VorbisStream::VorbisStream(stb_vorbis* v) : v_(v) {
  const stb_vorbis_info info = stb_vorbis_get_info(v_);
  channels_ = info.channels;
  rate_ = static_cast<int>(info.sample_rate);
}

VorbisStream::~VorbisStream() { stb_vorbis_close(v_); }

size_t VorbisStream::length() const { return stb_vorbis_stream_length_in_samples(v_); }

size_t VorbisStream::read(int16_t* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    const int want = static_cast<int>(std::min<size_t>(n - got, 4096));
    // Asked for one channel, the decoder mixes the others down.
    const int r = stb_vorbis_get_samples_short_interleaved(v_, 1, out + got, want);
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

bool VorbisStream::rewind() { return stb_vorbis_seek_start(v_) != 0; }

}  // namespace rt
