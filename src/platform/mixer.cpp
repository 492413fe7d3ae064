// The mixer keeps its own copy of what plays (voices) so the audio thread never touches the
// world. sync() on the main thread turns each source's queued commands into voice changes;
// render() on the audio thread only reads voices and clip samples, under the mutex.
#include "platform/mixer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/assets.h"
#include "platform/world.h"

namespace rt {

namespace {

uint64_t sourceKey(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

float sanitiseVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

Mixer::Mixer(const AssetCatalog& assets) : assets_(assets) {}

bool Mixer::loadAll(std::string& error) {
  std::map<std::string, std::unique_ptr<ClipData>> loaded;
  std::string errors;
  for (const std::string& name : assets_.clipNames()) {
    auto clip = std::make_unique<ClipData>();
    std::string why;
    if (!loadWav(assets_.clipPath(name), *clip, why)) {
      // Keep going: one report names every bad file, and the good ones still play.
      if (!errors.empty()) errors += "\n";
      errors += "sound \"" + name + "\": " + why;
      continue;
    }
    loaded[name] = std::move(clip);
  }
  {
    // Voices point into the clips being replaced.
    std::lock_guard lock(mutex_);
    voices_.clear();
    clips_ = std::move(loaded);
  }
  error = errors;
  return errors.empty();
}

const ClipData* Mixer::clip(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}

void Mixer::sync(World& world) {
  std::lock_guard lock(mutex_);
  std::set<uint64_t> live;
  for (const Obj& o : world.all()) {
    GameObject* g = world.get(o.id());
    // An object on its way out is silent already: a copy that removes itself in the frame it
    // was made must not be heard for that frame.
    if (!g || !g->audio || g->destroyPending) continue;
    AudioSource& src = *g->audio;
    const uint64_t key = sourceKey(o.id());
    live.insert(key);

    auto dropMainVoice = [&] {
      std::erase_if(voices_, [&](const Voice& v) { return v.source == key && !v.oneShot; });
    };
    for (const AudioCommand& cmd : src.pending) {
      switch (cmd.op) {
        case AudioCommand::Op::Play: {
          // A source plays one clip at a time; its one-shots carry on beside it.
          dropMainVoice();
          const ClipData* c = clip(cmd.clip.empty() ? src.clip : cmd.clip);
          if (c && !c->samples.empty()) voices_.push_back(Voice{c, 0, src.loop, false, key});
          break;
        }
        case AudioCommand::Op::Stop:
          dropMainVoice();
          break;
        case AudioCommand::Op::OneShot: {
          const ClipData* c = clip(cmd.clip);
          if (c && !c->samples.empty()) voices_.push_back(Voice{c, 0, false, true, key});
          break;
        }
      }
    }
    src.pending.clear();
    sources_[key].volume = sanitiseVolume(src.volume);
  }
  // A source that is gone takes its voices with it (a scene unload ends its loops).
  std::erase_if(voices_, [&](const Voice& v) { return !live.count(v.source); });
  std::erase_if(sources_, [&](const auto& entry) { return !live.count(entry.first); });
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
    const std::vector<float>& s = v.clip->samples;
    for (size_t i = 0; i < n; ++i) {
      if (v.pos >= s.size()) {
        if (!v.loop) break;
        v.pos = 0;  // wrap inside the buffer: no gap at the seam
      }
      const float x = s[v.pos++] * volume;
      out[2 * i] += x;
      out[2 * i + 1] += x;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.pos >= v.clip->samples.size(); });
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
