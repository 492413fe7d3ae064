// Letterbox: where the 16:9 design space (1920x1080) sits inside a window or drawing target of
// another shape, and the mapping between window points and design pixels. High-DPI aware: the
// viewport lives in drawable pixels, pointer events come in window points.
#pragma once
#include "platform/base/math.h"

namespace rt {

// Colour of the bars beside or above the design space: a dark warm brown, so a wide phone
// shows a quiet frame around the kitchen instead of black.
inline constexpr Color kLetterboxBarColor{0.11f, 0.07f, 0.05f, 1};

struct ViewportRect {
  int x = 0, y = 0, w = 0, h = 0;  // drawable pixels
};

class Letterbox {
 public:
  Letterbox() = default;
  // drawable*: the target's size in pixels; window*: the window's size in points (equal to the
  // drawable size without high-DPI scaling, or for an offscreen target).
  Letterbox(int drawableW, int drawableH, int windowW, int windowH);

  // The largest centred 16:9 rectangle of the drawable; empty for an empty target.
  const ViewportRect& viewport() const { return viewport_; }
  // Drawable pixels per design pixel.
  float scale() const { return scale_; }

  // Window point -> design pixel (origin top-left, y down). Points in the bars map outside
  // [0,1920]x[0,1080].
  Vec2 windowToDesign(Vec2 windowPoint) const;
  Vec2 designToWindow(Vec2 design) const;
  // Normalised window position (0..1, as touch screens report fingers) -> design pixel.
  Vec2 normalizedToDesign(Vec2 normalized) const;
  // Design pixel -> drawable pixel, for drawing.
  Vec2 designToDrawable(Vec2 design) const;

 private:
  ViewportRect viewport_;
  float scale_ = 0;
  float pointsToPixelsX_ = 1, pointsToPixelsY_ = 1;
  int windowW_ = 0, windowH_ = 0;
};

}  // namespace rt
