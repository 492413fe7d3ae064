/*
 * Plays the game's sounds through three audio objects, one for one-shots and two for loops that
 * run independently. onCreate publishes the component as the instance, and the free functions at
 * the end go through that pointer, so callers need no reference to the service. Clips are handed
 * to the audio objects by name.
 */
#include "core/SoundManager.h"

#include "platform/scene/parts/audio_source.h"

SoundManager* SoundManager::instance = nullptr;

SoundManager::~SoundManager() {
  // Cleared only if still ours: a newer service may have taken the pointer before the older one is
  // destroyed, and must keep it.
  if (instance == this) instance = nullptr;
}

void SoundManager::onCreate() {
  instance = this;
  // Labels make the trace say which channel a play or stop went to.
  auto label = [](rt::Obj o, const char* channel) {
    if (rt::AudioSource* a = o.audio()) a->channel = channel;
  };
  label(effectSource, "effect");
  label(loopSource, "loop");
  label(loopSource2, "loop2");
}

void SoundManager::PlayEffect(const rt::ClipRef& clip) { effectSource.audioPlayOneShot(clip.name); }

void SoundManager::PlayLoop(const rt::ClipRef& clip) {
  // The clip is set first, because play takes no clip of its own and starts what the channel
  // holds.
  loopSource.setAudioClip(clip.name);
  loopSource.audioPlay();
}

void SoundManager::StopLoop() {
  loopSource.audioStop();
  loopSource.setAudioClip("");
}

void SoundManager::PlayLoop2(const rt::ClipRef& clip) {
  loopSource2.setAudioClip(clip.name);
  loopSource2.audioPlay();
}

void SoundManager::StopLoop2() {
  loopSource2.audioStop();
  loopSource2.setAudioClip("");
}

// Ties the string names to the members. Only the two stop methods, which take no argument, are
// registered for calls by name.
void SoundManager::describe(rt::TypeBuilder<SoundManager>& b) {
  b.field("effectSource", &SoundManager::effectSource, rt::Needs::Audio)
      .field("loopSource", &SoundManager::loopSource, rt::Needs::Audio)
      .field("loopSource2", &SoundManager::loopSource2, rt::Needs::Audio);
  b.field("buttonClick", &SoundManager::buttonClick)
      .field("pouring", &SoundManager::pouring)
      .field("salt", &SoundManager::salt)
      .field("bailan", &SoundManager::bailan)
      .field("mix", &SoundManager::mix)
      .field("powder", &SoundManager::powder)
      .field("boiling", &SoundManager::boiling)
      .field("bite", &SoundManager::bite)
      .field("cut", &SoundManager::cut)
      .field("eggcrack", &SoundManager::eggcrack)
      .field("fall", &SoundManager::fall)
      .field("lvlwin", &SoundManager::lvlwin)
      .field("select", &SoundManager::select)
      .field("doughcut", &SoundManager::doughcut)
      .field("butter", &SoundManager::butter)
      .field("back", &SoundManager::back)
      .field("back2", &SoundManager::back2)
      .field("mov", &SoundManager::mov)
      .field("bread", &SoundManager::bread)
      .field("bowlpour", &SoundManager::bowlpour)
      .field("gas1", &SoundManager::gas1)
      .field("gasloop", &SoundManager::gasloop)
      .field("flour", &SoundManager::flour)
      .field("thingbread", &SoundManager::thingbread)
      .field("locked", &SoundManager::locked)
      .field("unlocked", &SoundManager::unlocked);
  b.method("StopLoop", &SoundManager::StopLoop).method("StopLoop2", &SoundManager::StopLoop2);
}

// The slot is a pointer to member, read from the instance of the moment: &SoundManager::salt picks
// the salt clip of whichever service is current, so a slot stays usable across scenes.
void playEffect(ClipSlot slot) {
  if (SoundManager* s = SoundManager::instance) s->PlayEffect(s->*slot);
}
void playLoop(ClipSlot slot) {
  if (SoundManager* s = SoundManager::instance) s->PlayLoop(s->*slot);
}
void stopLoop() {
  if (SoundManager* s = SoundManager::instance) s->StopLoop();
}
void playLoop2(ClipSlot slot) {
  if (SoundManager* s = SoundManager::instance) s->PlayLoop2(s->*slot);
}
void stopLoop2() {
  if (SoundManager* s = SoundManager::instance) s->StopLoop2();
}
