// Tweens live in two arrays. `runs_` holds only what the per-frame pass needs, densely and in
// start order; `slots_` holds the rest (callback, owner, completion event) behind generation-
// checked ids. A tween's end is an event on the game-time timeline, so completions interleave
// exactly with delayed calls and animator events, and a tween started from inside a callback
// begins at that callback's instant: a chain of steps never drifts by a frame.
//
// Between those instants only what is looked at is brought along: an instant marks every
// object as behind, and the world asks for an object to be caught up the moment anyone looks
// it up. A tween's values depend only on its own object, so catching one object up on its own
// gives what a pass over every tween would. The exceptions are world-space tweens under a
// parent (they read the parent as it stands when they are written): while there are any,
// every instant is a whole pass, as it always was.
#include "platform/time/tween_service.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace rt {

float easeOut(float t) { return t * (2.0f - t); }

namespace {

// Exactly `b` at the end, so a finished tween leaves the value it was asked for.
inline float mix(float a, float b, float k) { return k >= 1.0f ? b : a + (b - a) * k; }
inline float lerpf(float a, float b, float k) { return a + (b - a) * k; }

// The equivalent of `from` that lies within half a turn of `to`, so a rotation never spins
// the long way round.
float nearAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return to - d;
}

}  // namespace

TweenHandle& TweenHandle::delay(double seconds) {
  if (service_) service_->setDelay(id_, seconds);
  return *this;
}

TweenHandle& TweenHandle::onComplete(const Component* owner, std::function<void()> fn) {
  if (service_) service_->setCallback(id_, owner, std::move(fn));
  return *this;
}

TweenService::TweenService(World& world, Timeline& timeline) : world_(world), timeline_(timeline) {
  world_.addDestroyListener([this](ObjectId id) { kill(Obj(&world_, id)); });
  timeline_.setLookAhead(this);
}

TweenService::~TweenService() {
  endLag();
  if (timeline_.lookAhead() == this) timeline_.setLookAhead(nullptr);
}

TweenHandle TweenService::startVec(Obj o, Prop p, Vec3 to, double seconds) {
  const float v[4] = {to.x, to.y, to.z, 0};
  return start(o, p, v, seconds);
}

TweenHandle TweenService::move(Obj o, Vec3 to, double seconds) { return startVec(o, Prop::Move, to, seconds); }

TweenHandle TweenService::moveX(Obj o, float x, double seconds) { return startVec(o, Prop::MoveX, {x, 0, 0}, seconds); }

TweenHandle TweenService::moveY(Obj o, float y, double seconds) { return startVec(o, Prop::MoveY, {y, 0, 0}, seconds); }

TweenHandle TweenService::moveLocal(Obj o, Vec3 to, double seconds) {
  return startVec(o, Prop::MoveLocal, to, seconds);
}

TweenHandle TweenService::rotate(Obj o, float zDeg, double seconds) {
  return startVec(o, Prop::Rotate, {zDeg, 0, 0}, seconds);
}

TweenHandle TweenService::scale(Obj o, float s, double seconds) { return startVec(o, Prop::Scale, {s, s, s}, seconds); }

TweenHandle TweenService::color(Obj o, Color to, double seconds) {
  const float v[4] = {to.r, to.g, to.b, to.a};
  return start(o, Prop::Color, v, seconds);
}

TweenHandle TweenService::start(Obj o, Prop p, const float* to, double seconds) {
  // Looking it up catches it up: the from-value is the one at this instant.
  GameObject* go = world_.get(o.id());
  if (!go) return {};
  if (!(seconds > 0)) seconds = 0;  // negative or NaN: complete at once

  const uint32_t index = slots_.acquire();
  const double now = timeline_.now();
  const uint32_t gen = slots_[index].generation;
  Slot& s = slots_[index].value;
  s.hasOwner = false;
  s.created = now;
  s.duration = seconds;
  s.owner = {};
  s.callback = nullptr;
  s.run = static_cast<uint32_t>(runs_.size());
  s.serial = ++serials_;
  ++live_;

  Run r;
  r.target = o.id();
  r.slot = index;
  r.prop = p;
  r.start = now;
  r.invDuration = seconds > 0 ? 1.0 / seconds : 0.0;
  std::copy(to, to + 4, r.to);
  // Without a delay the tween starts moving now; capture before anything else moves it.
  capture(r, *go);
  r.coupled = isCoupled(r);
  coupled_ += r.coupled;
  runs_.push_back(r);

  const ObjectId id = o.id();
  if (id.index >= targets_.size()) targets_.resize(id.index + 1);
  Target& t = targets_[id.index];
  if (t.generation != id.generation) {
    t.generation = id.generation;
    t.tweens.clear();
  }
  t.tweens.push_back(index);
  // Caught up above (or it had nothing to catch up); the new tween is taken at this instant.
  t.synced = lagEpoch_;

  s.done = timeline_.scheduleAt(now + seconds, 0, [this, index, gen] { complete(index, gen); }, index + 1);
  return TweenHandle(this, TweenId{index, gen});
}

TweenService::Slot* TweenService::slot(TweenId id) {
  return slots_.holds(id.index, id.generation) ? &slots_[id.index].value : nullptr;
}

void TweenService::setDelay(TweenId id, double seconds) {
  Slot* s = slot(id);
  if (!s) return;
  if (!(seconds > 0)) seconds = 0;
  Run& r = runs_[s->run];
  r.start = s->created + seconds;
  // The from-value is taken when the delay is over, from wherever the object is then.
  if (seconds > 0) {
    r.started = false;
    delayed_.push_back(id);
  }
  s->done = timeline_.reschedule(s->done, r.start + s->duration);
}

void TweenService::setCallback(TweenId id, const Component* owner, std::function<void()> fn) {
  Slot* s = slot(id);
  if (!s) return;
  s->hasOwner = owner != nullptr;
  s->owner = owner ? owner->id() : ComponentId{};
  s->callback = std::move(fn);
}

void TweenService::release(uint32_t index) {
  Slot& s = slots_[index].value;
  timeline_.cancel(s.done);  // no-op when it is the event firing now
  Run& r = runs_[s.run];
  if (r.coupled) --coupled_;
  if (Target* t = target(r.target)) t->tweens.erase(index);
  r.slot = kNoRun;
  ++ended_;
  s.run = kNoRun;
  s.done = {};
  s.callback = nullptr;
  slots_.release(index);
  --live_;
}

void TweenService::complete(uint32_t index, uint32_t generation) {
  if (!slots_.holds(index, generation)) return;
  Slot& s = slots_[index].value;
  Run& r = runs_[s.run];
  // Its object's other tweens come to this instant first, as they would in a whole pass.
  GameObject* go = world_.get(r.target);
  if (go) {
    if (!r.started) capture(r, *go);
    write(r, *go, 1.0f);
  }
  std::function<void()> fn = std::move(s.callback);
  const bool hasOwner = s.hasOwner;
  const ComponentId owner = s.owner;
  release(index);
  // A destroyed object's tween ends silently, and so does one whose owner has gone.
  if (!go || !fn) return;
  if (hasOwner && world_.component(owner) == nullptr) return;
  fn();
}

void TweenService::kill(Obj o) {
  const Target* t = target(o.id());
  if (!t) return;
  catchUp(o.id());
  const std::vector<uint32_t> ids(t->tweens.begin(), t->tweens.end());  // release edits the list
  for (uint32_t index : ids) release(index);
}

void TweenService::killAll() {
  for (size_t i = 0; i < runs_.size(); ++i)
    if (runs_[i].slot != kNoRun) release(runs_[i].slot);
  runs_.clear();
  ended_ = 0;
  sorted_ = 0;
  byObject_ = false;
  delayed_.clear();
}

size_t TweenService::activeCount() const { return live_; }

void TweenService::step(Run& r, GameObject& go, double t) {
  if (t < r.start) return;
  if (!r.started) capture(r, go);
  float k = 1.0f;
  if (r.invDuration > 0) k = std::min(1.0f, static_cast<float>((t - r.start) * r.invDuration));
  k = easeOut(k);
  // The common case inline; the exact final value is written by the completion.
  if (r.prop == Prop::Move && go.parent.isNone())
    go.localPos = {lerpf(r.from[0], r.to[0], k), lerpf(r.from[1], r.to[1], k), lerpf(r.from[2], r.to[2], k)};
  else
    write(r, go, k);
}

// Tweens restart in the order they complete, so in start order the pass would meet objects
// all over memory. Runs are kept sorted by object instead: each object's values depend only
// on its own runs, taken in their start order. The exception is a world-space tween under a
// parent, which reads the parent as it is when written: while there are any, the pass goes in
// start order as a whole. Runs started since the last sort wait at the end, in start order,
// until they are a quarter of the array; then they are sorted and merged in.
void TweenService::reorder() {
  if (world_.structureVersion() != structureSeen_) recountCoupled();
  if (coupled_ > 0) {
    if (byObject_) squeezeAndSort(false);
    return;
  }
  const size_t tail = runs_.size() - (byObject_ ? sorted_ : 0);
  if (tail > 64 && tail * 4 > runs_.size()) squeezeAndSort(true);
}

void TweenService::squeezeAndSort(bool byObject) {
  const size_t head = byObject_ ? sorted_ : 0;
  size_t w = 0, keptHead = 0;
  for (size_t i = 0; i < runs_.size(); ++i) {
    if (runs_[i].slot == kNoRun) continue;
    if (i < head) ++keptHead;
    runs_[w++] = runs_[i];
  }
  runs_.resize(w);
  if (byObject) {
    // Stable throughout: the tail is in start order, and every run in it started after every
    // run in the head, so each object's runs stay in start order.
    auto less = [](const Run& a, const Run& b) { return a.target.index < b.target.index; };
    const auto mid = runs_.begin() + static_cast<std::ptrdiff_t>(keptHead);
    std::stable_sort(mid, runs_.end(), less);
    runsScratch_.resize(w);
    std::merge(runs_.begin(), mid, mid, runs_.end(), runsScratch_.begin(), less);
    std::swap(runs_, runsScratch_);
  } else {
    std::sort(runs_.begin(), runs_.end(),
              [this](const Run& a, const Run& b) { return slots_[a.slot].value.serial < slots_[b.slot].value.serial; });
  }
  for (size_t i = 0; i < runs_.size(); ++i) slots_[runs_[i].slot].value.run = static_cast<uint32_t>(i);
  ended_ = 0;
  byObject_ = byObject;
  sorted_ = byObject ? runs_.size() : 0;
}

void TweenService::applyAt(double t) {
  endLag();
  reorder();
  // One pass brings every running tween to t. Ended runs are squeezed out (keeping the order)
  // once they are half the array: a squeeze moves every later run and rewrites its slot, which
  // with completions every frame would be a scattered write per tween per frame.
  const bool squeeze = ended_ * 2 > runs_.size();
  size_t keptSorted = 0;
  Run* runs = runs_.data();
  const size_t n = runs_.size();
  // Tweens started in any order reach their objects all over memory: ask for each object's
  // slot well ahead of its turn, then (once the slot is in) for its transform.
  constexpr size_t kAhead = 32;
  size_t w = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i + 4 * kAhead < n) __builtin_prefetch(&runs[i + 4 * kAhead]);
    if (i + 2 * kAhead < n) world_.prefetchSlot(runs[i + 2 * kAhead].target);
    if (i + kAhead < n)
      if (const GameObject* ahead = world_.peek(runs[i + kAhead].target)) __builtin_prefetch(&ahead->parent, 1);
    Run& r = runs[i];
    if (r.slot == kNoRun) continue;
    GameObject* go = world_.peek(r.target);
    if (!go) {
      release(r.slot);
      continue;
    }
    step(r, *go, t);
    if (!squeeze) continue;
    if (i < sorted_) ++keptSorted;
    if (w != i) {
      runs[w] = r;
      slots_[r.slot].value.run = static_cast<uint32_t>(w);
    }
    ++w;
  }
  if (squeeze) {
    runs_.resize(w);
    ended_ = 0;
    sorted_ = keptSorted;
  }
  // Every delayed tween due by now has its from-value.
  std::erase_if(delayed_, [&](const TweenId& d) {
    return !slots_.holds(d.index, d.generation) || runs_[slots_[d.index].value.run].started;
  });
}

void TweenService::atInstant(double t) {
  if (world_.structureVersion() != structureSeen_) recountCoupled();
  if (coupled_ > 0) {
    applyAt(t);
    return;
  }
  lagging_ = true;
  lagAt_ = t;
  ++lagEpoch_;
  world_.setLag(this);
  // A delayed tween takes its from-value at the first instant at or after its delay, from
  // the object as the object's other tweens leave it then: such objects come along at every
  // instant until it has.
  std::erase_if(delayed_, [&](const TweenId& d) {
    if (!slots_.holds(d.index, d.generation)) return true;
    const ObjectId id = runs_[slots_[d.index].value.run].target;
    catchUp(id);
    return runs_[slots_[d.index].value.run].started;
  });
}

void TweenService::ahead(uint32_t tag, uint32_t distance) {
  const uint32_t index = tag - 1;
  if (index >= slots_.size()) return;
  const auto& s = slots_[index];
  if (distance >= 4) {
    __builtin_prefetch(&s);
    __builtin_prefetch(reinterpret_cast<const char*>(&s) + sizeof(s) - 1);
    return;
  }
  const uint32_t run = s.value.run;
  if (run >= runs_.size()) return;
  if (distance == 3) {
    __builtin_prefetch(&runs_[run]);
    return;
  }
  const ObjectId id = runs_[run].target;
  if (distance == 2) {
    world_.prefetchSlot(id);
    if (id.index < targets_.size()) __builtin_prefetch(&targets_[id.index]);
    return;
  }
  if (const GameObject* go = world_.peek(id)) __builtin_prefetch(&go->parent, 1);
}

TweenService::Target* TweenService::target(ObjectId id) {
  if (id.index >= targets_.size() || targets_[id.index].generation != id.generation) return nullptr;
  return &targets_[id.index];
}

void TweenService::catchUp(ObjectId id) {
  if (!lagging_ || bringing_) return;
  Target* t = target(id);
  if (!t || t->synced == lagEpoch_) return;
  t->synced = lagEpoch_;
  GameObject* go = world_.peek(id);
  if (!go) return;
  bringing_ = true;
  for (uint32_t index : t->tweens) step(runs_[slots_[index].value.run], *go, lagAt_);
  bringing_ = false;
}

bool TweenService::isCoupled(const Run& r) {
  if (r.prop == Prop::MoveLocal || r.prop == Prop::Scale || r.prop == Prop::Color) return false;
  const GameObject* go = world_.peek(r.target);
  return go && !go->parent.isNone();
}

void TweenService::recountCoupled() {
  coupled_ = 0;
  for (Run& r : runs_) {
    r.coupled = r.slot != kNoRun && isCoupled(r);
    coupled_ += r.coupled;
  }
  structureSeen_ = world_.structureVersion();
}

void TweenService::endLag() {
  if (!lagging_) return;
  lagging_ = false;
  world_.setLag(nullptr);
}

void TweenService::capture(Run& r, GameObject& go) {
  r.started = true;
  const bool top = go.parent.isNone();
  switch (r.prop) {
    case Prop::Move: {
      const Vec3 p = top ? go.localPos : Obj(&world_, r.target).position();
      r.from[0] = p.x, r.from[1] = p.y, r.from[2] = p.z;
      break;
    }
    case Prop::MoveX:
    case Prop::MoveY: {
      const Vec3 p = top ? go.localPos : Obj(&world_, r.target).position();
      r.from[0] = r.prop == Prop::MoveX ? p.x : p.y;
      break;
    }
    case Prop::MoveLocal:
      r.from[0] = go.localPos.x, r.from[1] = go.localPos.y, r.from[2] = go.localPos.z;
      break;
    case Prop::Rotate:
      r.from[0] = nearAngle(top ? go.localRot : Obj(&world_, r.target).rotation(), r.to[0]);
      break;
    case Prop::Scale:
      r.from[0] = go.localScale.x, r.from[1] = go.localScale.y, r.from[2] = go.localScale.z;
      break;
    case Prop::Color: {
      Color c;
      if (go.sprite) c = go.sprite->color;
      else if (go.ui) c = go.ui->color;
      r.from[0] = c.r, r.from[1] = c.g, r.from[2] = c.b, r.from[3] = c.a;
      break;
    }
  }
}

void TweenService::write(const Run& r, GameObject& go, float k) {
  const bool top = go.parent.isNone();
  switch (r.prop) {
    case Prop::Move: {
      const Vec3 p{mix(r.from[0], r.to[0], k), mix(r.from[1], r.to[1], k), mix(r.from[2], r.to[2], k)};
      if (top) go.localPos = p;
      else Obj(&world_, r.target).setPosition(p);
      break;
    }
    case Prop::MoveX:
    case Prop::MoveY: {
      const float v = mix(r.from[0], r.to[0], k);
      const bool x = r.prop == Prop::MoveX;
      if (top) {
        (x ? go.localPos.x : go.localPos.y) = v;
      } else {
        const Obj h(&world_, r.target);
        Vec3 p = h.position();
        (x ? p.x : p.y) = v;
        h.setPosition(p);
      }
      break;
    }
    case Prop::MoveLocal:
      go.localPos = {mix(r.from[0], r.to[0], k), mix(r.from[1], r.to[1], k), mix(r.from[2], r.to[2], k)};
      break;
    case Prop::Rotate: {
      const float z = mix(r.from[0], r.to[0], k);
      if (top) go.localRot = z;
      else Obj(&world_, r.target).setRotation(z);
      break;
    }
    case Prop::Scale:
      go.localScale = {mix(r.from[0], r.to[0], k), mix(r.from[1], r.to[1], k), mix(r.from[2], r.to[2], k)};
      break;
    case Prop::Color: {
      const Color c{mix(r.from[0], r.to[0], k), mix(r.from[1], r.to[1], k), mix(r.from[2], r.to[2], k),
                    mix(r.from[3], r.to[3], k)};
      if (go.sprite) go.sprite->color = c;
      else if (go.ui) go.ui->color = c;
      break;
    }
  }
}

}  // namespace rt
