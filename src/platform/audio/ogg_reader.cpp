// Ogg Vorbis reading for the mixer: mono or stereo, any rate. A long mono clip at the mixer's
// rate (the music) keeps its Ogg bytes and is decoded as it plays; any other is decoded whole
// into mono 16-bit samples at the mixer's rate.
#include <algorithm>

#include "platform/audio/ogg_reader.h"
#include "platform/audio/vorbis_stream.h"
#include "platform/base/bounded_file.h"

namespace rt {

namespace {

// Our longest effect is a few seconds; the music is half a minute.
constexpr size_t kStreamFromSeconds = 8;
constexpr size_t kMaxOggBytes = size_t{64} << 20;
// Vorbis codes silence in a few bytes a block: a small file could claim hours. Ten minutes is
// far past any clip we ship.
constexpr size_t kMaxOggSeconds = 600;
constexpr uint32_t kMixerRate = kClipRate;

bool fail(std::string& error, const std::string& path, const std::string& what) {
  error = path + ": " + what;
  return false;
}

// Whether the bytes end with the stream's last page, whole: a file cut short would otherwise
// play as a shorter clip.
bool endsWithLastPage(const std::string& b) {
  constexpr size_t kHeader = 27;  // fixed part of a page header, before its segment table
  for (size_t at = b.rfind("OggS"); at != std::string::npos; at = at == 0 ? std::string::npos : b.rfind("OggS", at - 1)) {
    if (b.size() - at < kHeader) continue;
    const size_t segments = static_cast<unsigned char>(b[at + 26]);
    if (b.size() - at < kHeader + segments) continue;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(b[at + kHeader + i]);
    const bool last = (static_cast<unsigned char>(b[at + 5]) & 0x04) != 0;
    return last && at + kHeader + segments + body == b.size();
  }
  return false;
}

}  // namespace

bool decodeOgg(std::string bytes, const std::string& path, ClipData& out, std::string& error) {
  std::string why;
  std::unique_ptr<VorbisStream> stream = VorbisStream::open(bytes, why);
  if (!stream) return fail(error, path, why);
  const int channels = stream->channels();
  const uint32_t rate = static_cast<uint32_t>(stream->rate());
  if (channels != 1 && channels != 2)
    return fail(error, path, std::to_string(channels) + " channels; only mono or stereo is supported");
  if (rate < kMinClipRate || rate > kMaxClipRate)
    return fail(error, path, "sample rate " + std::to_string(rate) + "; only " + std::to_string(kMinClipRate) +
                                 " to " + std::to_string(kMaxClipRate) + " Hz is supported");
  if (!endsWithLastPage(bytes)) return fail(error, path, "does not end with the stream's last page (truncated?)");
  const size_t length = stream->length();
  if (length == 0) return fail(error, path, "holds no samples (truncated?)");
  const size_t limit = kMaxOggSeconds * rate;
  if (length > limit) return fail(error, path, "longer than " + std::to_string(kMaxOggSeconds) + " s");

  if (channels == 1 && rate == kMixerRate && length >= kStreamFromSeconds * kMixerRate) {
    stream.reset();
    out = ClipData{};
    out.encoded = std::move(bytes);
    out.streamLength = length;
    return true;
  }

  std::vector<int16_t> mono(std::min(length, limit));
  const size_t got = stream->read(mono.data(), mono.size());
  if (got == 0) return fail(error, path, "no sample decodes (damaged?)");
  mono.resize(got);
  out = ClipData{};
  if (rate == kMixerRate) {
    out.samples = std::move(mono);
  } else {
    std::vector<float> wide(mono.size());
    for (size_t i = 0; i < mono.size(); ++i) wide[i] = static_cast<float>(mono[i]) / 32768.0f;
    out.samples = toClipSamples(wide, rate);
  }
  return true;
}

bool loadOgg(const std::string& path, ClipData& out, std::string& error) {
  std::string bytes, why;
  switch (readBoundedFile(path, kMaxOggBytes, bytes, why)) {
    case FileRead::Ok: break;
    case FileRead::Missing: return fail(error, path, "cannot open (no such file)");
    case FileRead::Failed: return fail(error, path, why);
  }
  return decodeOgg(std::move(bytes), path, out, error);
}

}  // namespace rt
