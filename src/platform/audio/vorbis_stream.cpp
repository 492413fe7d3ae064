#include "platform/audio/vorbis_stream.h"

#include <algorithm>
#include <climits>

#include "platform/audio/vorbis_headers.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace rt {

namespace {

// What the decoder needs for our clips is well under this (its setup and one block's buffers).
constexpr size_t kArenaBytes = size_t{256} << 10;

}  // namespace

std::unique_ptr<VorbisStream> VorbisStream::open(const std::string& bytes, std::string& why) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    why = "too large for an Ogg clip";
    return nullptr;
  }
  // The decoder takes the headers' sizes and indices on trust.
  if (!checkOggVorbis(bytes, why)) return nullptr;
  std::unique_ptr<VorbisStream> s(new VorbisStream);
  s->arena_.resize(kArenaBytes);
  stb_vorbis_alloc arena{s->arena_.data(), static_cast<int>(s->arena_.size())};
  int error = 0;
  s->v_ = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<int>(bytes.size()), &error, &arena);
  if (!s->v_) {
    why = "not an Ogg Vorbis stream (decoder error " + std::to_string(error) + ")";
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(s->v_);
  s->channels_ = info.channels;
  s->rate_ = static_cast<int>(info.sample_rate);
  return s;
}

VorbisStream::~VorbisStream() {
  if (v_) stb_vorbis_close(v_);
}

size_t VorbisStream::length() const { return stb_vorbis_stream_length_in_samples(v_); }

size_t VorbisStream::read(int16_t* out, size_t n) {
  size_t got = 0;
  if (channels_ == 1) {
    while (got < n) {
      const int want = static_cast<int>(std::min<size_t>(n - got, 4096));
      const int r = stb_vorbis_get_samples_short_interleaved(v_, 1, out + got, want);
      if (r <= 0) break;
      got += static_cast<size_t>(r);
    }
    return got;
  }
  // The decoder's own mix-down to one channel is only for two channels out; it asserts (or
  // overruns) on one. Read every channel and average them, as the WAV reader does.
  std::vector<int16_t> frames(4096 * static_cast<size_t>(channels_));
  while (got < n) {
    const int want = static_cast<int>(std::min<size_t>(n - got, 4096));
    const int r = stb_vorbis_get_samples_short_interleaved(v_, channels_, frames.data(), want * channels_);
    if (r <= 0) break;
    for (int i = 0; i < r; ++i) {
      int sum = 0;
      for (int c = 0; c < channels_; ++c) sum += frames[static_cast<size_t>(i) * channels_ + c];
      out[got + i] = static_cast<int16_t>(sum / channels_);
    }
    got += static_cast<size_t>(r);
  }
  return got;
}

bool VorbisStream::rewind() { return stb_vorbis_seek_start(v_) != 0; }

}  // namespace rt
