// Sequencer of the meat scene, cooked in the order bowl, pan, plate: it opens on the meat
// mixture in the bowl (stage 3), then under the overlay moves to the pan for the base (stage
// 1) and the sauce (stage 2), then serves the dish for the meal. No stage runs twice.
#pragma once
#include "recipes/common/scene_sequencer.h"

class meatmain : public SceneSequencer {
 public:
  rt::Obj stove, bowl;  // the pan's stove and the bowl, swapped under the overlay

  meatmain();
  void onStart() override;
  void seq1completed();
  void seq2completed();
  void seq3completed();

  static void describe(rt::TypeBuilder<meatmain>& b);

 protected:
  void mealOver() override;

 private:
  void seq1start();
  void Eat();
  // Where the dish is; a report that does not fit it (twice, or out of turn) changes nothing.
  enum class Phase { Opening, Bowl, ToPan, Base, Glaze, Served };
  Phase phase_ = Phase::Opening;
};
