// Sequencer of the meat scene, cooked in the order bowl, pan, plate: it opens on the meat
// mixture in the bowl (stage 3), then under the overlay moves to the pan for the base (stage
// 1) and the glaze (stage 2) while the mixture, shaped into a loaf, rests on a tray beside the
// stove; the glaze is brushed onto the loaf, then the dish is served for the meal. No stage
// runs twice.
#pragma once
#include "recipes/common/scene_sequencer.h"

class meatmain : public SceneSequencer {
 public:
  rt::Obj stove, bowl;  // the pan's stove and the bowl, swapped under the overlay
  rt::Obj tray;         // the shaped loaf on its tray, beside the stove from the bowl to the meal
  rt::Obj glaze;        // the glaze on the loaf, faded in by the brush
  rt::Obj brush;        // carries the glaze from the pan to the loaf
  rt::Obj glazeAt;      // where the brush stands over the loaf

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
  // The pan's glaze brushed onto the loaf, then the overlay and the dish.
  void glazeLoaf();
  // Where the dish is; a report that does not fit it (twice, or out of turn) changes nothing.
  enum class Phase { Opening, Bowl, ToPan, Base, Glaze, Glazing, Served };
  Phase phase_ = Phase::Opening;
};
