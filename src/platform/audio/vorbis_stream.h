// A Vorbis decoder over Ogg bytes held in memory, read a block at a time: the music plays from
// its few hundred kilobytes of Ogg instead of megabytes of decoded samples.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace rt {

class VorbisStream {
 public:
  // Opens `bytes`, which must outlive the stream; nullptr when they are not Ogg Vorbis.
  // `why` then says what is wrong.
  static std::unique_ptr<VorbisStream> open(const std::string& bytes, std::string& why);
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  int channels() const { return channels_; }
  int rate() const { return rate_; }
  // Total samples per channel, as the stream's last page says.
  size_t length() const;
  // Up to `n` samples, mixed down to mono; fewer only at the end of the stream (or where it is
  // damaged).
  size_t read(int16_t* out, size_t n);
  // Back to the first sample; false when the stream cannot seek.
  bool rewind();

 private:
  VorbisStream() = default;
  // Every allocation of the decoder is made in here: its own error paths may leave blocks
  // behind on damaged input, which then go with the stream.
  std::vector<char> arena_;
  stb_vorbis* v_ = nullptr;
  int channels_ = 0, rate_ = 0;
};

}  // namespace rt
