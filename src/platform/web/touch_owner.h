// Which finger on the canvas drives the game's single pointer. A finger that lands outside the
// picture (on the bars beside it) never does, so a thumb resting there blocks nothing; and a
// finger that has rested where it landed gives the pointer up to a new one, as a phone player
// holding the phone with a thumb on the screen expects.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/base/math.h"

namespace rt {

class PointerMapper;

class TouchOwner {
 public:
  // `at` in normalised canvas coordinates, `css` the same point in CSS pixels (for how far a
  // finger moved), `inside` whether it lies on the picture.
  void down(PointerMapper& pointer, int64_t finger, Vec2 at, Vec2 css, bool inside);
  void move(PointerMapper& pointer, int64_t finger, Vec2 at, Vec2 css);
  void up(PointerMapper& pointer, int64_t finger, Vec2 at);
  // The pointer was let go from elsewhere (the page hid): no finger owns it now.
  void reset() { owner_.reset(); }

 private:
  std::optional<int64_t> owner_;
  Vec2 last_{};     // where the owner is (normalised)
  Vec2 fromCss_{};  // where it landed (CSS pixels)
  bool moved_ = false;
};

}  // namespace rt
