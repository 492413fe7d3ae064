/*
 * Fits the design rectangle into a drawable once, in the constructor; the mappings then reuse the
 * stored viewport and ratios. Pointer positions go from normalized to window points, to drawable
 * pixels, to design pixels, and designToWindow takes the way back.
 */
#include "platform/base/letterbox.h"

#include <algorithm>
#include <cmath>

#include "platform/base/design_space.h"

namespace rt {

Letterbox::Letterbox(int drawableW, int drawableH, int windowW, int windowH)
    : windowW_(windowW), windowH_(windowH) {
  if (drawableW <= 0 || drawableH <= 0) return;
  // The tighter axis decides: a 2400x1080 drawable gives min(1.25, 1) = 1, so the viewport is
  // 1920x1080 with a 240 pixel bar on either side.
  scale_ = std::min(drawableW / kDesignWidth, drawableH / kDesignHeight);
  // Whole pixels, so the clip rectangle and the clear rectangle meet the drawing exactly.
  viewport_.w = std::max(1, static_cast<int>(std::lround(kDesignWidth * scale_)));
  viewport_.h = std::max(1, static_cast<int>(std::lround(kDesignHeight * scale_)));
  viewport_.w = std::min(viewport_.w, drawableW);
  viewport_.h = std::min(viewport_.h, drawableH);
  viewport_.x = (drawableW - viewport_.w) / 2;
  viewport_.y = (drawableH - viewport_.h) / 2;
  if (windowW > 0 && windowH > 0) {
    pointsToPixelsX_ = static_cast<float>(drawableW) / windowW;
    pointsToPixelsY_ = static_cast<float>(drawableH) / windowH;
  }
}

Vec2 Letterbox::designToDrawable(Vec2 d) const {
  // Scaling by the rounded viewport size, not by scale_, puts design x 1920 exactly on the
  // viewport's right edge.
  return {viewport_.x + d.x * viewport_.w / kDesignWidth,
          viewport_.y + d.y * viewport_.h / kDesignHeight};
}

Vec2 Letterbox::windowToDesign(Vec2 p) const {
  // An empty target has no mapping; the design centre is returned instead of dividing by zero.
  if (viewport_.w <= 0 || viewport_.h <= 0) return {kDesignWidth / 2, kDesignHeight / 2};
  const float px = p.x * pointsToPixelsX_, py = p.y * pointsToPixelsY_;
  return {(px - viewport_.x) * kDesignWidth / viewport_.w,
          (py - viewport_.y) * kDesignHeight / viewport_.h};
}

Vec2 Letterbox::designToWindow(Vec2 d) const {
  const Vec2 px = designToDrawable(d);
  return {px.x / pointsToPixelsX_, px.y / pointsToPixelsY_};
}

Vec2 Letterbox::normalizedToDesign(Vec2 n) const {
  return windowToDesign({n.x * windowW_, n.y * windowH_});
}

}  // namespace rt
