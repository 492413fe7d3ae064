// The mixer keeps its own copy of what plays (voices) so the audio thread never touches the
// sources. sync() on the main thread turns each source's queued commands into voice changes;
// render() on the audio thread only reads voices and clip samples, under the mutex.
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <thread>

#include "platform/audio/vorbis_stream.h"
#include "platform/load/assets.h"
#include "platform/base/threads.h"

namespace rt {

namespace {

float sanitiseVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Clips are read on a few threads: most of the time is spent converting samples.
constexpr int kLoadThreads = 4;

// Read the named clips; `errors` names each bad file, one per line.
std::map<std::string, std::unique_ptr<ClipData>> readClips(const AssetCatalog& assets, const std::vector<std::string>& names,
                                                           std::string& errors) {
  std::vector<std::unique_ptr<ClipData>> clips(names.size());
  std::vector<std::string> why(names.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < names.size(); i = next++) {
      clips[i] = std::make_unique<ClipData>();
      if (!loadClip(assets.clipPath(names[i]), *clips[i], why[i])) clips[i].reset();
    }
  };
  std::vector<std::thread> pool;
  const int threads = kThreadsAvailable ? kLoadThreads : 1;
  for (int i = 1; i < std::min<int>(threads, static_cast<int>(names.size())); ++i) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  std::map<std::string, std::unique_ptr<ClipData>> out;
  errors.clear();
  for (size_t i = 0; i < names.size(); ++i) {
    if (!clips[i]) {
      // Keep going: one report names every bad file, and the good ones still play.
      if (!errors.empty()) errors += "\n";
      errors += "sound \"" + names[i] + "\": " + why[i];
      continue;
    }
    out[names[i]] = std::move(clips[i]);
  }
  return out;
}

// Every clip the catalogue names but those held back.
std::vector<std::string> clipsToLoad(const AssetCatalog& assets, const std::set<std::string>& heldBack) {
  std::vector<std::string> names = assets.clipNames();
  std::erase_if(names, [&](const std::string& n) { return heldBack.count(n) != 0; });
  return names;
}

}  // namespace

Mixer::Mixer(const AssetCatalog& assets) : assets_(assets) {}

Mixer::~Mixer() {
  if (loader_.joinable()) loader_.join();
}

void Mixer::install(Clips clips) {
  // Voices point into the clips being replaced.
  std::lock_guard lock(mutex_);
  voices_.clear();
  clips_ = std::move(clips);
}

bool Mixer::loadAll(std::string& error) {
  std::string ignored;
  finishLoading(ignored);  // a background load must not land on top of this one
  install(readClips(assets_, clipsToLoad(assets_, heldBack_), error));
  return error.empty();
}

void Mixer::startLoadingAll() {
  std::string ignored;
  finishLoading(ignored);
  if (!kThreadsAvailable) {
    // No thread to hide the load behind: the back end runs it while nothing else is to do.
    loadPending_ = true;
    return;
  }
  loaderDone_ = false;
  loader_ = std::thread([this, names = clipsToLoad(assets_, heldBack_)] {
    loadedClips_ = readClips(assets_, names, loadErrors_);
    loaderDone_ = true;
  });
}

void Mixer::takeLoaded() {
  loader_.join();
  install(std::move(loadedClips_));
  loadedClips_.clear();
}

void Mixer::runPendingLoad() {
  if (!loadPending_) return;
  loadPending_ = false;
  install(readClips(assets_, clipsToLoad(assets_, heldBack_), loadErrors_));
}

bool Mixer::finishLoading(std::string& error) {
  runPendingLoad();
  if (loader_.joinable()) takeLoaded();
  error = std::move(loadErrors_);
  loadErrors_.clear();
  return error.empty();
}

bool Mixer::addClips(const std::vector<std::string>& names, std::string& error) {
  std::vector<std::string> fresh;
  for (const std::string& n : names)
    if (heldBack_.erase(n)) fresh.push_back(n);
  Clips added = readClips(assets_, fresh, error);
  // New map entries leave the clips that voices play where they are.
  std::lock_guard lock(mutex_);
  for (auto& [name, data] : added) clips_[name] = std::move(data);
  return error.empty();
}

const ClipData* Mixer::clip(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}

void Mixer::sync(std::span<const SourceFeed> sources, bool waitForClips) {
  // Errors of the load stay for finishLoading(), which reports them.
  if (loader_.joinable() && (waitForClips || loaderDone_)) takeLoaded();
  if (waitForClips) runPendingLoad();
  std::lock_guard lock(mutex_);
  std::set<uint64_t> live;
  for (const SourceFeed& feed : sources) {
    AudioSource& src = *feed.source;
    const uint64_t key = feed.key;
    live.insert(key);

    auto dropMainVoice = [&] {
      std::erase_if(voices_, [&](const Voice& v) { return v.source == key && !v.oneShot; });
    };
    for (const AudioCommand& cmd : src.pending) {
      switch (cmd.op) {
        case AudioCommand::Op::Play: {
          // A source plays one clip at a time; its one-shots carry on beside it.
          dropMainVoice();
          deferred_.erase(key);
          const std::string& name = cmd.clip.empty() ? src.clip : cmd.clip;
          const ClipData* c = clip(name);
          if (!startVoice(c, src.loop, false, key) && !c && coming(name)) deferred_[key] = Deferred{name, src.loop};
          break;
        }
        case AudioCommand::Op::Stop:
          dropMainVoice();
          deferred_.erase(key);
          break;
        case AudioCommand::Op::OneShot: {
          startVoice(clip(cmd.clip), false, true, key);
          break;
        }
      }
    }
    src.pending.clear();
    sources_[key].volume = sanitiseVolume(src.volume);
  }
  // Deferred plays start as soon as their clip is in; they end with their source, or when
  // the clip is no longer on its way and never came.
  for (auto it = deferred_.begin(); it != deferred_.end();) {
    const ClipData* c = live.count(it->first) ? clip(it->second.clip) : nullptr;
    startVoice(c, it->second.loop, false, it->first);
    if (c || !live.count(it->first) || !coming(it->second.clip)) it = deferred_.erase(it);
    else ++it;
  }
  // A source that is gone takes its voices with it (a scene unload ends its loops).
  std::erase_if(voices_, [&](const Voice& v) { return !live.count(v.source); });
  std::erase_if(sources_, [&](const auto& entry) { return !live.count(entry.first); });
}

bool Mixer::startVoice(const ClipData* c, bool loop, bool oneShot, uint64_t source) {
  if (!c || c->length() == 0) return false;
  Voice v{c, 0, loop, oneShot, source, nullptr, false};
  if (c->streamed()) {
    std::string why;
    v.stream = VorbisStream::open(c->encoded, why);
    if (!v.stream) return false;  // it opened when the clip was read
  }
  voices_.push_back(std::move(v));
  return true;
}

void Mixer::mixStream(Voice& v, float* out, size_t n, float volume) {
  if (streamBlock_.size() < n) streamBlock_.resize(n);
  size_t got = 0;
  bool rewound = false;
  while (got < n) {
    const size_t r = v.stream->read(streamBlock_.data() + got, n - got);
    got += r;
    if (got == n) break;
    // The end: a loop goes on from the start within this block, so the seam has no gap. A
    // stream that gives nothing even from its start is over.
    if (!v.loop || (r == 0 && rewound) || !v.stream->rewind()) {
      v.ended = true;
      break;
    }
    rewound = true;
  }
  const float gain = volume / 32768.0f;
  for (size_t i = 0; i < got; ++i) {
    const float x = static_cast<float>(streamBlock_[i]) * gain;
    out[2 * i] += x;
    out[2 * i + 1] += x;
  }
}

void Mixer::render(float* out, int frames) {
  if (frames <= 0) return;
  const size_t n = static_cast<size_t>(frames);
  std::fill(out, out + 2 * n, 0.0f);
  std::lock_guard lock(mutex_);
  if (paused_) return;

  for (Voice& v : voices_) {
    auto it = sources_.find(v.source);
    const float volume = it == sources_.end() ? 0.0f : it->second.volume;
    if (v.stream) {
      mixStream(v, out, n, volume);
      continue;
    }
    const std::vector<int16_t>& s = v.clip->samples;
    const float gain = volume / 32768.0f;
    for (size_t i = 0; i < n; ++i) {
      if (v.pos >= s.size()) {
        if (!v.loop) break;
        v.pos = 0;  // wrap inside the buffer: no gap at the seam
      }
      const float x = static_cast<float>(s[v.pos++]) * gain;
      out[2 * i] += x;
      out[2 * i + 1] += x;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.ended || (!v.stream && !v.loop && v.pos >= v.clip->samples.size()); });
  for (size_t i = 0; i < 2 * n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::setPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

int Mixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size());
}

}  // namespace rt
