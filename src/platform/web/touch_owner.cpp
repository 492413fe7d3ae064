#include "platform/web/touch_owner.h"

#include <cmath>

#include "platform/input/pointer_mapper.h"

namespace rt {

namespace {
// Farther than this from where it landed, a finger is dragging, not resting (CSS pixels).
constexpr float kRestRadius = 10.0f;
}  // namespace

void TouchOwner::down(PointerMapper& pointer, int64_t finger, Vec2 at, Vec2 css, bool inside) {
  if (!inside) return;
  if (owner_) {
    if (moved_) return;
    // The resting finger lets go where it is, then the new one presses.
    pointer.fingerUp(*owner_, last_);
  }
  owner_ = finger;
  last_ = at;
  fromCss_ = css;
  moved_ = false;
  pointer.fingerDown(finger, at);
}

void TouchOwner::move(PointerMapper& pointer, int64_t finger, Vec2 at, Vec2 css) {
  if (owner_ != finger) return;
  last_ = at;
  if (std::hypot(css.x - fromCss_.x, css.y - fromCss_.y) > kRestRadius) moved_ = true;
  pointer.fingerMove(finger, at);
}

void TouchOwner::up(PointerMapper& pointer, int64_t finger, Vec2 at) {
  if (owner_ != finger) return;
  owner_.reset();
  pointer.fingerUp(finger, at);
}

}  // namespace rt
