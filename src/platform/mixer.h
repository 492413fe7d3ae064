// Mixer: turns the audio model (the world's audio sources) into a stereo float stream.
// No device code here: a back end pulls render() from its audio thread; headless runs skip it.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ids.h"

namespace rt {

class World;
class AssetCatalog;

struct ClipData {
  std::vector<float> samples;  // mono, at kRate
};

class Mixer {
 public:
  static constexpr int kRate = 44100;

  explicit Mixer(const AssetCatalog& assets);
  // Load every clip the catalogue names; false with `error` naming the file that failed.
  bool loadAll(std::string& error);
  const ClipData* clip(const std::string& name) const;

  // Main thread, once a frame: take the sources' pending commands, volumes and clips.
  void sync(World& world);
  // Audio thread: mix `frames` stereo frames into out (interleaved L,R), overwriting it.
  void render(float* out, int frames);
  void setPaused(bool paused);

  // For tests: how many voices play now.
  int voiceCount() const;

 private:
  struct Voice {
    const ClipData* clip = nullptr;
    size_t pos = 0;
    bool loop = false;
    bool oneShot = false;
    uint64_t source = 0;  // packed ObjectId of the owning source
  };
  struct SourceState { float volume = 1; };

  const AssetCatalog& assets_;
  std::map<std::string, std::unique_ptr<ClipData>> clips_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::map<uint64_t, SourceState> sources_;
  bool paused_ = false;
};

// Read a 16-bit PCM or float WAV file into mono samples at Mixer::kRate.
bool loadWav(const std::string& path, ClipData& out, std::string& error);

}  // namespace rt
