// The audio verbs of an object handle: each queues a command for the mixer and is traced
// with the source's channel label.
#include "platform/scene/parts/audio_source.h"

#include "platform/scene/world.h"

namespace rt {

namespace {
// A source with an empty channel label leaves no trace, though its commands still reach the
// pending queue.
void traceSound(Trace& trace, const AudioSource& a, const char* op, const std::string& clip) {
  if (a.channel.empty()) return;
  trace.emit("sound", {{"ch", a.channel}, {"op", op}, {"clip", clip}});
}
}  // namespace

AudioSource* Obj::audio() const {
  GameObject* g = world_ ? world_->get(id_) : nullptr;
  return g && g->audio ? &*g->audio : nullptr;
}

void Obj::audioPlay() const {
  AudioSource* a = audio();
  if (!a) return;
  a->playing = true;
  a->pending.push_back({AudioCommand::Op::Play, a->clip});
  traceSound(world_->trace(), *a, "play", a->clip);
}

void Obj::audioStop() const {
  AudioSource* a = audio();
  if (!a) return;
  // The name is copied first because the clip is cleared below, and the trace must still say which
  // clip stopped. After a stop, audioPlay queues an empty name until setAudioClip sets a new one.
  const std::string was = a->clip;
  a->playing = false;
  a->clip.clear();
  a->pending.push_back({AudioCommand::Op::Stop, ""});
  traceSound(world_->trace(), *a, "stop", was);
}

// Leaves clip and playing untouched, so the source's main sound keeps its state. The trace shows
// the same "play" op as audioPlay.
void Obj::audioPlayOneShot(const std::string& clip) const {
  AudioSource* a = audio();
  if (!a) return;
  a->pending.push_back({AudioCommand::Op::OneShot, clip});
  traceSound(world_->trace(), *a, "play", clip);
}

// Queues no command and emits no trace; the next audioPlay picks the name up.
void Obj::setAudioClip(const std::string& clip) const {
  if (AudioSource* a = audio()) a->clip = clip;
}

void Obj::setAudioVolume(float v) const {
  AudioSource* a = audio();
  if (!a) return;
  a->volume = v;
  if (!a->channel.empty()) world_->trace().emit("volume", {{"ch", a->channel}, {"v", v}});
}

}  // namespace rt
