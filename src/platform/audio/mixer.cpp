// The mixer keeps its own copy of what plays (voices) so the audio thread never touches the
// sources. sync() on the main thread turns each source's queued commands into voice changes;
// render() on the audio thread only reads voices and clip samples, under the mutex.
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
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

}  // namespace

Mixer::Mixer(const AssetCatalog& assets) : assets_(assets) {}

Mixer::~Mixer() {
  if (loader_.joinable()) loader_.join();
}

void Mixer::resetSlots() {
  if (loader_.joinable()) loader_.join();
  {
    // Voices point into the clips being replaced.
    std::lock_guard lock(mutex_);
    voices_.clear();
  }
  slots_.clear();
  for (const std::string& name : assets_.clipNames()) {  // in name order
    auto s = std::make_unique<Slot>();
    s->name = name;
    s->path = assets_.clipPath(name);
    s->held = heldBack_.count(name) != 0;
    slots_.push_back(std::move(s));
  }
  onDemand_ = loadPending_ = false;
  deferred_.clear();
}

Mixer::Slot* Mixer::slot(const std::string& name) {
  auto it = std::lower_bound(slots_.begin(), slots_.end(), name,
                             [](const std::unique_ptr<Slot>& s, const std::string& n) { return s->name < n; });
  return it != slots_.end() && (*it)->name == name ? it->get() : nullptr;
}

bool Mixer::readIfUnclaimed(Slot& s) {
  if (s.held) return false;  // its file is not there yet
  int unread = Slot::kUnread;
  if (!s.state.compare_exchange_strong(unread, Slot::kReading)) return false;
  auto clip = std::make_unique<ClipData>();
  std::string why;
  const bool ok = loadClip(s.path, *clip, why);
  {
    std::lock_guard lock(readMutex_);
    if (ok) s.clip = std::move(clip);
    else s.error = std::move(why);
    s.state = Slot::kRead;
  }
  readDone_.notify_all();
  return true;
}

void Mixer::readAll(int threads) {
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < slots_.size(); i = next++) readIfUnclaimed(*slots_[i]);
  };
  std::vector<std::thread> pool;
  for (int i = 1; i < std::min<int>(threads, static_cast<int>(slots_.size())); ++i) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

std::string Mixer::takeErrors() {
  // One report names every bad file; the good ones still play.
  std::string errors;
  for (const auto& s : slots_) {
    if (s->state != Slot::kRead || s->clip || s->reported) continue;
    s->reported = true;
    if (!errors.empty()) errors += "\n";
    errors += "sound \"" + s->name + "\": " + s->error;
  }
  return errors;
}

bool Mixer::loadAll(std::string& error) {
  resetSlots();
  readAll(kThreadsAvailable ? kLoadThreads : 1);
  error = takeErrors();
  return error.empty();
}

void Mixer::startLoadingAll() {
  resetSlots();
  onDemand_ = loadPending_ = true;
}

void Mixer::runPendingLoad() {
  if (!loadPending_) return;
  loadPending_ = false;
  if (!kThreadsAvailable) {
    readAll(1);
    return;
  }
  loaderDone_ = false;
  loader_ = std::thread([this] {
    readAll(kLoadThreads);
    loaderDone_ = true;
  });
}

void Mixer::holdBack(std::set<std::string> names) {
  heldBack_ = std::move(names);
  for (const auto& s : slots_) s->held = heldBack_.count(s->name) != 0;
}

bool Mixer::addClips(const std::vector<std::string>& names, std::string& error) {
  std::vector<Slot*> fresh;
  for (const std::string& n : names)
    if (heldBack_.erase(n))
      if (Slot* s = slot(n)) {
        // A file that did not read before (not there yet) is tried again.
        if (s->state == Slot::kRead && !s->clip) {
          s->state = Slot::kUnread;
          s->error.clear();
          s->reported = false;
        }
        s->held = false;
        fresh.push_back(s);
      }
  // Read here unless a loader thread got there first; then its read is waited for. Voices
  // point into other slots' clips, which stay where they are.
  for (Slot* s : fresh)
    if (!readIfUnclaimed(*s)) {
      std::unique_lock lock(readMutex_);
      readDone_.wait(lock, [s] { return s->state == Slot::kRead; });
    }
  error.clear();
  for (Slot* s : fresh)
    if (!s->clip && !s->reported) {
      s->reported = true;
      if (!error.empty()) error += "\n";
      error += "sound \"" + s->name + "\": " + s->error;
    }
  return error.empty();
}

bool Mixer::loadingDone() const { return !loadPending_ && (!loader_.joinable() || loaderDone_); }

bool Mixer::finishLoading(std::string& error) {
  runPendingLoad();
  if (loader_.joinable()) loader_.join();
  error = takeErrors();
  return error.empty();
}

const ClipData* Mixer::clip(const std::string& name) {
  Slot* s = slot(name);
  if (!s) return nullptr;
  if (s->state != Slot::kRead) {
    if (!onDemand_ || s->held) return nullptr;  // no load was asked for, or the file is to come
    if (!readIfUnclaimed(*s)) {
      // A loader thread has it in hand: its clip is wanted now.
      std::unique_lock lock(readMutex_);
      readDone_.wait(lock, [s] { return s->state == Slot::kRead; });
    }
  }
  return s->clip.get();
}

void Mixer::sync(std::span<const SourceFeed> sources) {
  // Clips played before the load reached them are read first, outside the lock, so the audio
  // thread does not wait on a read. Errors of the load stay for finishLoading().
  for (const SourceFeed& feed : sources)
    for (const AudioCommand& cmd : feed.source->pending) {
      if (cmd.op == AudioCommand::Op::Play) clip(cmd.clip.empty() ? feed.source->clip : cmd.clip);
      if (cmd.op == AudioCommand::Op::OneShot) clip(cmd.clip);
    }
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
          if (!startVoice(c, src.loop, false, key) && !c && heldBack_.count(name))
            deferred_[key] = Deferred{name, src.loop};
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
    const bool waiting = heldBack_.count(it->second.clip) != 0;
    const ClipData* c = live.count(it->first) && !waiting ? clip(it->second.clip) : nullptr;
    startVoice(c, it->second.loop, false, it->first);
    if (!waiting || !live.count(it->first)) it = deferred_.erase(it);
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
