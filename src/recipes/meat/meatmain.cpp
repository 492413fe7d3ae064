#include "recipes/meat/meatmain.h"

#include "core/GameManager.h"
#include "platform/scene/world.h"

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
  coverFor("seq1start", [this] { hide({bowl}); show({stove, seq1}); });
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

// At scene start it opens the bowl; from the glaze it serves the dish.
void meatmain::seq2completed() {
  if (phase_ == Phase::Opening) {
    phase_ = Phase::Bowl;
    hide({seq2});
    show({seq3});
    startStage(seq3, "part3Start");
    return;
  }
  if (phase_ != Phase::Glaze) return;
  phase_ = Phase::Served;
  hide({seq2});
  coverFor("Eat", [this] { hide({stove}); show({seq4}); });
}

void meatmain::Eat() {
  uncover();
  startEating();
}

void meatmain::describe(rt::TypeBuilder<meatmain>& b) {
  describeSequencer(b);
  b.field("seq1", &meatmain::seq1)
      .field("seq2", &meatmain::seq2)
      .field("seq3", &meatmain::seq3)
      .field("seq4", &meatmain::seq4)
      .field("stove", &meatmain::stove)
      .field("bowl", &meatmain::bowl)
      .method("seq1completed", &meatmain::seq1completed)
      .method("seq2completed", &meatmain::seq2completed)
      .method("seq3completed", &meatmain::seq3completed)
      .method("seq1start", &meatmain::seq1start)
      .method("Eat", &meatmain::Eat);
}
