// Mixer: turns the audio sources it is handed into a stereo float stream. It never sees the
// scene: the engine hands it each frame's sources. No device code here: a back end pulls
// render() from its audio thread; headless runs skip it.
#pragma once
#include <cstdint>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/scene/parts/audio_source.h"

namespace rt {

class AssetCatalog;
class VorbisStream;

// One audio source as the mixer is handed it for a frame: a key that stays with the source
// while it lives (a source whose key is missing from a frame has gone, and its voices end),
// and the source, whose queued commands the mixer takes.
struct SourceFeed {
  uint64_t key;
  AudioSource* source;
};

class Mixer {
 public:
  static constexpr int kRate = kClipRate;

  explicit Mixer(const AssetCatalog& assets);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Load every clip the catalogue names; false with `error` naming the file that failed.
  bool loadAll(std::string& error);
  // The same on a background thread, so a window can show before its sounds are read. The
  // clips arrive at the first sync() after the load ends.
  void startLoadingAll();
  // Without threads the load is put off until runPendingLoad(), or until it is needed.
  void runPendingLoad();
  // Wait for a background load; false with `error` as loadAll gives it (once). True when none
  // ran or it was clean.
  bool finishLoading(std::string& error);
  const ClipData* clip(const std::string& name) const;
  // Clips whose files come later (the browser fetches them with a scene): the load leaves
  // them out, and addClips() reads them once they are there, beside what plays; a play asked
  // for meanwhile starts then. Say which before the load starts.
  void holdBack(std::set<std::string> names) { heldBack_ = std::move(names); }
  // False with `error` naming each file that did not read; the others are added.
  bool addClips(const std::vector<std::string>& names, std::string& error);

  // Main thread, once a frame: take the sources' pending commands, volumes and clips. With
  // `waitForClips` false a background load still running is not waited for, and a sound asked
  // for meanwhile is skipped (a window's first frame only, so it is not held up by the sounds).
  void sync(std::span<const SourceFeed> sources, bool waitForClips = true);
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
    uint64_t source = 0;  // key of the owning source
    std::unique_ptr<VorbisStream> stream;  // a streamed clip's own decoder
    bool ended = false;                    // the stream ran out
  };
  // A voice for `c`, with its decoder when the clip is streamed; false when it cannot play.
  bool startVoice(const ClipData* c, bool loop, bool oneShot, uint64_t source);
  // Mix a streamed voice's next `n` samples into `out`.
  void mixStream(Voice& v, float* out, size_t n, float volume);
  struct SourceState { float volume = 1; };

  using Clips = std::map<std::string, std::unique_ptr<ClipData>>;
  void install(Clips clips);
  void takeLoaded();

  const AssetCatalog& assets_;
  Clips clips_;
  std::set<std::string> heldBack_;
  // A background load and what it produced, taken over by the main thread once it is done.
  std::thread loader_;
  std::atomic<bool> loaderDone_{false};
  bool loadPending_ = false;  // asked for where there are no threads, not yet run
  bool loading() const { return loader_.joinable() || loadPending_; }
  // Still to be read: the load runs, or the clip is held back for later.
  bool coming(const std::string& clip) const { return loading() || heldBack_.count(clip) != 0; }
  Clips loadedClips_;
  std::string loadErrors_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::map<uint64_t, SourceState> sources_;
  // Plays asked for while their clip was still loading: started once it arrives, so music
  // asked for by the first scene is not lost to the background load.
  struct Deferred { std::string clip; bool loop = false; };
  std::map<uint64_t, Deferred> deferred_;
  bool paused_ = false;
  std::vector<int16_t> streamBlock_;  // the audio thread's decode buffer
};

}  // namespace rt
