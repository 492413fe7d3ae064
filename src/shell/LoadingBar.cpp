#include "shell/LoadingBar.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/engine.h"

void LoadingBar::onStart() {
  startedAt_ = engine().gameTime();
  home_ = fill.localPosition();
  show(0);
}

void LoadingBar::onUpdate() {
  const double k = seconds > 0 ? (engine().gameTime() - startedAt_) / seconds : 1.0;
  // Never ahead of the next scene's bytes: on a fast network they are in before the hold ends
  // and the bar fills on time alone.
  const double got = engine().packages().status(GameManager::Instance().loading).fraction;
  show(static_cast<float>(std::clamp(std::min(k, got), 0.0, 1.0)));
}

void LoadingBar::show(float k) {
  const rt::Vec3 s = fill.localScale();
  fill.setLocalScale({k, s.y, s.z});
  fill.setLocalPosition({home_.x - (1 - k) * width / 2, home_.y, home_.z});
}

void LoadingBar::describe(rt::TypeBuilder<LoadingBar>& b) {
  b.field("fill", &LoadingBar::fill, rt::Needs::Sprite)
      .field("seconds", &LoadingBar::seconds)
      .field("width", &LoadingBar::width);
}
