// Sound in the browser: one WebAudio stream that pulls the runtime's mixer. Browsers let a page
// start sound only from a user gesture that ends (touchend, pointerup, click, a key), never
// from touchstart, so the stream is created or resumed on the first of those; it is suspended
// while the page is hidden.
#pragma once

namespace rt {

class Mixer;

class AudioStream {
 public:
  explicit AudioStream(Mixer& mixer);
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // The page went to the background or came back.
  void setHidden(bool hidden);
};

}  // namespace rt
