/*
 * Runs the timed chains that cooking stages are built from: slide-ins, pours, stirs and tips, plus
 * small stove and trace helpers. The completion of one tween or timer starts the next step, with
 * the chain's values copied into the callback. Pours, stirs and tips take the interaction lock at
 * the start; apart from an armed slide-in and the pour's next-item branch, releasing it is left to
 * the stage's hooks or final callback.
 */
#include "recipes/common/stage_mechanics.h"

#include "core/GameManager.h"
#include "interaction/dragmain.h"
#include "interaction/knifedrag.h"
#include "platform/engine.h"
#include "platform/time/tween_service.h"
#include "platform/scene/world.h"

// Home comes from dragmain first, then knifedrag; an item with neither has its home where it
// stands, so a slide-in leaves it in place.
rt::Vec3 homeOf(rt::Obj item) {
  if (auto* d = item.get<dragmain>()) return d->pos2;
  if (auto* k = item.get<knifedrag>()) return k->pos2;
  return item.position();
}

// A plain flag, not a count: one release clears it however many chains have taken it.
void StageBase::lock(bool on) { GameManager::Instance().ForDrag = on; }

void StageBase::after(rt::Obj on, double seconds, std::function<void()> fn) {
  tweens().timer(on, seconds).onComplete(this, std::move(fn));
}

void StageBase::objectMove(rt::Obj obj, rt::Obj indi, bool forindi) {
  auto h = tweens().move(obj, homeOf(obj), 1.5);
  if (forindi)
    h.onComplete(this, [obj, indi] {
      indi.setActive(true);
      obj.setShapeEnabled(true);
      lock(false);
    });
}

void StageBase::slideIn(rt::Obj armed, rt::Obj indi, std::initializer_list<rt::Obj> unarmed) {
  // With no armed item nothing here releases the lock, so that falls to the caller.
  if (armed) objectMove(armed, indi, true);
  for (rt::Obj o : unarmed) objectMove(o, indi, false);
}

void StageBase::moveAllX(std::initializer_list<std::pair<rt::Obj, float>> moves, double seconds) {
  for (const auto& [o, x] : moves) tweens().moveX(o, x, seconds);
}

void StageBase::entry(const EntrySpec& e) {
  auto startTimer = [this, e] {
    if (!e.timer) return;
    // The timer ends as the item reaches its pour pose, so with the default hold the hints are in
    // place well before the settle at 4.2 s shows one.
    after(indisound, 1.0, [place = e.place, loop = e.loop] {
      for (const Placement& p : place) p.indicator.setPosition(p.at);
      if (loop) playLoop(loop);
    });
  };
  PourSpec p = e.pour;
  p.n = c;
  if (e.timerFirst) startTimer();
  onAdding(p);
  // c rises at once, while the settle step runs seconds later and so counts this pour too: for the
  // third pour n is 2, but pouringDone() sees 3.
  c += 1;
  if (!e.timerFirst) startTimer();
}

void StageBase::onAdding(rt::Obj obj, rt::Vec3 rot1, rt::Vec3 pos1, int32_t n, rt::Obj obj2,
                         bool cont, rt::Obj indi, bool plate) {
  onAdding(PourSpec{obj, rot1, pos1, n, obj2, cont, indi, plate});
}

// Approach (t = 0): lock, carry the item to its pour pose over 1 s.
void StageBase::onAdding(const PourSpec& p) {
  lock(true);
  if (pourStyle.playMov) playEffect(&SoundManager::mov);
  tweens().kill(p.obj);
  // Home is read now because the pour step removes dragmain, after which homeOf() could no longer
  // find its pos2.
  const PourChain ch{p.obj, p.n, p.plate, homeOf(p.obj), p.cont, p.indi, p.obj2};
  tweens().rotate(p.obj, p.rot1.z, 1.0);
  tweens().move(p.obj, p.pos1, 1.0).onComplete(this, [this, ch] { pourStep(ch); });
}

// Pour (t = 1 s): the item is the stage's now; pour, grow the layer, hold.
void StageBase::pourStep(const PourChain& ch) {
  ch.obj.removeComponent<dragmain>();
  ch.obj.setAnimatorEnabled(true);
  nth(particles, ch.n).playParticles();
  if (fadesPlate(ch)) tweens().color(ch.obj.child(0), {1, 1, 1, 0}, 1.8);
  pourFlags(ch);
  // With the defaults the layer grows from t = 1.4 s to 3.6 s, past the end of the hold at 3.2 s
  // but before the settle.
  if (rt::Obj layer = nth(pourLayers(), ch.n))
    tweens().scale(layer, 0.98f, 2.2).delay(pourStyle.growthDelay);
  after(ch.obj, pourStyle.hold, [this, ch] { returnStep(ch); });
}

// Return (t = 3.2 s): upright again and back home over 1 s.
void StageBase::returnStep(const PourChain& ch) {
  returnFlags(ch);
  if (pourStyle.stopLoop) stopLoop();
  tweens().rotate(ch.obj, 0, 1.0);
  ch.obj.setAnimatorEnabled(false);
  rt::Obj fx = nth(particles, ch.n);
  fx.stopParticles();
  fx.setActive(false);
  if (pourStyle.returnLine) debugLine(pourStyle.returnLine);
  if (pourStyle.layerBeforeHome) ch.obj.setSpriteLayer("Default");
  tweens().move(ch.obj, ch.home, 1.0).onComplete(this, [this, ch] { settleStep(ch); });
}

void StageBase::settleSound(const PourChain& ch) {
  if (pourStyle.back == PourStyle::Back::None) return;
  if (ch.plate) playEffect(&SoundManager::back);
  else if (pourStyle.back == PourStyle::Back::PlateOrBack2) playEffect(&SoundManager::back2);
}

// With nine layers, AtLeastLengthLess1 is done once c is 8 and the other modes at 9. The signed
// length gives len - 1 = -1 for an empty list, which counts as done.
bool StageBase::pouringDone() const {
  const int32_t len = static_cast<int32_t>(pourLayers().size());
  return pourStyle.done == PourStyle::Done::AtLeastLengthLess1 ? c >= len - 1 : c >= len;
}

// Settle (t = 4.2 s): swap groups, finish the pouring, or arm the next item.
void StageBase::settleStep(const PourChain& ch) {
  settleSound(ch);
  if (pourStyle.settleDefaultLayer) ch.obj.setSpriteLayer("Default");
  if (pourStyle.settleLine) debugLine(pourStyle.settleLine);
  settleFlags(ch);
  if (!pourStyle.branches) return;
  // BelowLengthIsNext skips the swap check, so cont has no effect in that mode.
  const bool nextFirst = pourStyle.done == PourStyle::Done::BelowLengthIsNext;
  if (!nextFirst && ch.cont) {
    swapBranch(ch);
  } else if (pouringDone()) {
    finishBranch(ch);
  } else {
    ch.indi.setActive(true);
    ch.obj2.setShapeEnabled(true);
    armExtra(ch);
    lock(false);
  }
}

void StageBase::mixChain(const MixSpec& m) {
  const rt::Obj tool = m.spoon ? m.spoon : spoon;
  lock(true);
  playEffect(&SoundManager::mov);
  tweens().kill(tool);
  const rt::Vec3 home = homeOf(tool);
  tweens().move(tool, m.stirPos, 1.0).onComplete(this, [this, m, tool, home] {
    tool.removeComponent<dragmain>();
    for (rt::Obj o : m.showOnArrival) o.setActive(true);
    for (rt::Obj o : m.hideOnArrival) o.setActive(false);
    if (m.sound == MixSpec::Sound::Once) playEffect(&SoundManager::mix);
    // loopDelay counts from arrival; keep it under stirTime, or the loop starts after the
    // end-of-stir stop.
    if (m.sound == MixSpec::Sound::Loop)
      after(indisound, m.loopDelay, [] { playLoop(&SoundManager::mix); });
    if (m.sound == MixSpec::Sound::LoopOnArrival) playLoop(&SoundManager::mix);
    tool.setAnimatorEnabled(true);
    for (rt::Obj o : m.animateOnArrival) o.setAnimatorEnabled(true);
    m.shine.setActive(true);
    m.shine.playParticles();
    after(m.stirTimer, m.stirTime, [this, m, tool, home] {
      m.shine.setActive(false);
      m.shine.stopParticles();
      for (rt::Obj o : m.hideAtEnd) o.setActive(false);
      if (m.spoonDefaultLayerAtEnd) tool.setSpriteLayer("Default");
      tool.setAnimatorEnabled(false);
      for (rt::Obj o : m.showAtEnd) o.setActive(true);
      if (m.stopLoopAtEnd) stopLoop();
      tweens().move(tool, home, 1.0).onComplete(this, [this, m, tool] {
        auto finish = [this, m] {
          if (m.debugLine) debugLine(m.debugLine);
          if (m.last) m.last();
        };
        if (!m.moveOut) {
          finish();
          return;
        }
        tweens().moveX(tool, m.outX, 1.0).onComplete(this, finish);
      });
    });
  });
}

void StageBase::tipChain(const TipSpec& t) {
  lock(true);
  tweens().kill(t.obj);
  const rt::Vec3 home = homeOf(t.obj);
  if (t.before) t.before();
  if (t.playMov) playEffect(&SoundManager::mov);
  tweens().rotate(t.obj, t.rot, 1.0);
  tweens().move(t.obj, t.pos, 1.0).onComplete(this, [this, t, home] {
    if (t.arrived) t.arrived();
    after(t.obj, t.hold, [this, t, home] {
      if (t.tipped) t.tipped();
      auto turnBack = [this, t, home] {
        tweens().rotate(t.obj, 0, 1.0);
        tweens().move(t.obj, home, 1.0).onComplete(this, [t] {
          if (t.home) t.home();
        });
      };
      if (t.pause > 0) after(t.obj, t.pause, turnBack);
      else turnBack();
    });
  });
}

void StageBase::armControl(rt::Obj hint, rt::Obj control) {
  hint.setActive(true);
  control.setShapeEnabled(true);
}

void StageBase::stoveOn(rt::Obj fire, ClipSlot loop) {
  fire.setActive(true);
  playEffect(&SoundManager::gas1);
  playLoop(loop);
}

void StageBase::stoveOff(rt::Obj fire) {
  stopLoop();
  fire.setActive(false);
}

void StageBase::report(const char* operation) { world().sendMessage(world().mainCamera(), operation); }

void StageBase::debugLine(const std::string& text) const { engine().trace().log(text); }
