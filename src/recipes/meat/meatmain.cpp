#include "recipes/meat/meatmain.h"

#include "platform/world.h"

// No finale: an empty bite rectangle.
meatmain::meatmain() : SceneSequencer({0, 0, 0, 0}) {}

void meatmain::onStart() { world().callMethod(*this, "seq2completed"); }

void meatmain::seq1completed() {
  hide({seq1});
  show({seq2});
  startStage(seq2, "part2Start");
}

void meatmain::seq2completed() {
  hide({seq2});
  show({seq3});
  startStage(seq3, "part3Start");
}

void meatmain::describe(rt::TypeBuilder<meatmain>& b) {
  b.field("seq1", &meatmain::seq1)
      .field("seq2", &meatmain::seq2)
      .field("seq3", &meatmain::seq3)
      .method("seq1completed", &meatmain::seq1completed)
      .method("seq2completed", &meatmain::seq2completed);
}
