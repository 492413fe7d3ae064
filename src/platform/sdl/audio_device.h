// Audio device: a 44.1 kHz stereo float stream pulled from the mixer on SDL's audio thread.
// Without a device the game carries on silent.
#pragma once
#include <cstdint>

namespace rt {

class Mixer;

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Open and start the device; false (after one line on stderr) when there is none.
  bool open(Mixer& mixer);
  void close();
  // Focus loss and return: the device stops pulling while paused.
  void setPaused(bool paused);

 private:
  uint32_t device_ = 0;
};

}  // namespace rt
