// Mixer: turns the audio sources it is handed into a stereo float stream. It never sees the
// scene: the engine hands it each frame's sources. No device code here: a back end pulls
// render() from its audio thread; headless runs skip it.
#pragma once
#include <cstdint>
#include <atomic>
#include <condition_variable>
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

  // Load every clip the catalogue names now; false with `error` naming every file that failed.
  bool loadAll(std::string& error);
  // Read clips as they are needed: from now on a clip is read the first time it is played, at
  // that sync, so it starts on time; the rest waits for runPendingLoad(). A window's first
  // frame is not held up by sounds it does not play.
  void startLoadingAll();
  // Read the clips not read yet: on a background thread where there are threads, else now.
  void runPendingLoad();
  // Whether nothing is left to read (or no load was asked for).
  bool loadingDone() const;
  // Wait for every clip (starting what is still put off); false with `error` naming the files
  // that failed, each reported once. True when none failed.
  bool finishLoading(std::string& error);
  // The clip `name`, read now if the load has begun and it is not in yet; nullptr when it
  // failed, is not in the catalogue or is held back.
  const ClipData* clip(const std::string& name);
  // Clips whose files come later (the browser fetches them with a scene): the load leaves
  // them out, and addClips() reads them once they are there, beside what plays; a play asked
  // for meanwhile starts then. Say which before the load starts.
  void holdBack(std::set<std::string> names);
  // False with `error` naming each file that did not read; the others are added.
  bool addClips(const std::vector<std::string>& names, std::string& error);

  // Main thread, once a frame: take the sources' pending commands, volumes and clips. A clip
  // played before the load reached it is read at once.
  void sync(std::span<const SourceFeed> sources);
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

  // One clip of the catalogue. Read once, by whoever claims it first: a loader thread, or the
  // main thread when it plays the clip before the loader got there.
  struct Slot {
    enum State { kUnread, kReading, kRead };
    std::string name, path;
    std::atomic<int> state{kUnread};
    std::atomic<bool> held{false};  // its file is not there yet
    std::unique_ptr<ClipData> clip;  // null when reading failed
    std::string error;
    bool reported = false;  // its error was handed out
  };
  // A fresh table of every clip in the catalogue, none read; voices and any load end first.
  void resetSlots();
  Slot* slot(const std::string& name);
  // Read `s` if nobody has claimed it; true when this call read it.
  bool readIfUnclaimed(Slot& s);
  // Read every unclaimed slot on up to `threads` threads.
  void readAll(int threads);
  std::string takeErrors();

  const AssetCatalog& assets_;
  std::vector<std::unique_ptr<Slot>> slots_;  // by name
  std::set<std::string> heldBack_;  // files not there yet, by name
  bool onDemand_ = false;    // clips are read when first played
  bool loadPending_ = false;  // the rest is put off until runPendingLoad()
  std::thread loader_;
  std::atomic<bool> loaderDone_{false};
  std::mutex readMutex_;  // with readDone_: a clip another thread is reading
  std::condition_variable readDone_;
  // A play whose clip is held back starts when the clip arrives, unless its source stopped,
  // played something else or went first.
  struct Deferred {
    std::string clip;
    bool loop = false;
  };
  std::map<uint64_t, Deferred> deferred_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::map<uint64_t, SourceState> sources_;
  bool paused_ = false;
  std::vector<int16_t> streamBlock_;  // the audio thread's decode buffer
};

}  // namespace rt
