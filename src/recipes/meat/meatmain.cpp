#include "recipes/meat/meatmain.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/time/tween_service.h"
#include "platform/scene/world.h"

namespace {
constexpr double kBrushIn = 0.8;    // from the pan to the loaf
constexpr double kBrushing = 1.6;   // two strokes along the loaf while the glaze goes on
constexpr float kStroke = 0.45f;    // how far a stroke reaches either side of the brush's stand
}  // namespace

// The dish lies over this rectangle.
meatmain::meatmain() : SceneSequencer({-1.5f, 1.5f, -2.3f, -1.0f}) {}

void meatmain::onStart() {
  // The pick left this scene's own index here: Next after the meal must lead to the selection.
  GameManager::Instance().loading = 1;
  world().callMethod(*this, "seq2completed");
}

// The bowl is done: to the pan.
void meatmain::seq3completed() {
  if (phase_ != Phase::Bowl) return;
  phase_ = Phase::ToPan;
  hide({seq3});
  // Under the overlay the mixture is shaped: the loaf waits on its tray by the stove.
  coverFor("seq1start", [this] { hide({bowl}); show({stove, seq1, tray}); });
}

void meatmain::seq1start() {
  uncover();
  phase_ = Phase::Base;
  startStage(seq1, "part1Start");
}

void meatmain::seq1completed() {
  if (phase_ != Phase::Base) return;
  phase_ = Phase::Glaze;
  hide({seq1});
  show({seq2});
  startStage(seq2, "part2Start");
}

// At scene start it opens the bowl; from the glaze it glazes the loaf and serves the dish.
void meatmain::seq2completed() {
  if (phase_ == Phase::Opening) {
    phase_ = Phase::Bowl;
    hide({seq2});
    show({seq3});
    startStage(seq3, "part3Start");
    return;
  }
  if (phase_ != Phase::Glaze) return;
  phase_ = Phase::Glazing;
  hide({seq2});
  glazeLoaf();
}

void meatmain::glazeLoaf() {
  const rt::Vec3 at = glazeAt.position();
  brush.setActive(true);
  playEffect(&SoundManager::mov);
  tweens().move(brush, at, kBrushIn).onComplete(this, [this, at] {
    playEffect(&SoundManager::butter);
    tweens().color(glaze, {1, 1, 1, 1}, kBrushing);
    tweens().moveX(brush, at.x + kStroke, kBrushing / 2).onComplete(this, [this, at] {
      tweens().moveX(brush, at.x - kStroke, kBrushing / 2).onComplete(this, [this] {
        brush.setActive(false);
        phase_ = Phase::Served;
        coverFor("Eat", [this] { hide({stove, tray}); show({seq4}); });
      });
    });
  });
}

void meatmain::Eat() {
  uncover();
  startEating();
}

// The meat unlocks nothing; the gear goes so a tap near Next cannot open the panel over it.
void meatmain::mealOver() { hideSettingsButton(); }

void meatmain::describe(rt::TypeBuilder<meatmain>& b) {
  describeSequencer(b);
  b.field("seq1", &meatmain::seq1)
      .field("seq2", &meatmain::seq2)
      .field("seq3", &meatmain::seq3)
      .field("seq4", &meatmain::seq4)
      .field("stove", &meatmain::stove)
      .field("bowl", &meatmain::bowl)
      .field("tray", &meatmain::tray)
      .field("glaze", &meatmain::glaze)
      .field("brush", &meatmain::brush)
      .field("glazeAt", &meatmain::glazeAt)
      .method("seq1completed", &meatmain::seq1completed)
      .method("seq2completed", &meatmain::seq2completed)
      .method("seq3completed", &meatmain::seq3completed)
      .method("seq1start", &meatmain::seq1start)
      .method("Eat", &meatmain::Eat);
}
