/*
 * Connects a mixer to an SDL playback device. Opening hands SDL a callback and the mixer's
 * address, and from then on SDL's audio thread asks the mixer for sound. The mixer must therefore
 * outlive the device or its closing. A zero device id means closed, which turns closing and
 * pausing into no-ops.
 */
#include "platform/sdl/audio_device.h"

#include <SDL.h>

#include <cstdio>

#include "platform/audio/mixer.h"

namespace rt {

namespace {

void pull(void* userdata, Uint8* stream, int len) {
  auto* mixer = static_cast<Mixer*>(userdata);
  // SDL counts bytes, the mixer stereo frames of 8 bytes: 8192 bytes are 1024 frames.
  mixer->render(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

AudioDevice::~AudioDevice() { close(); }

bool AudioDevice::open(Mixer& mixer) {
  close();
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "audio: no audio system (%s); playing silent\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = Mixer::kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // ~23 ms: short enough for taps to sound at once
  want.callback = pull;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts if the hardware wants another format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    std::fprintf(stderr, "audio: no audio device (%s); playing silent\n", SDL_GetError());
    return false;
  }
  // SDL opens devices paused, so without this the callback would never run.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void AudioDevice::setPaused(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace rt
