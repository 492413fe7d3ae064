// Sequencer of the honey chilli scene: cutting and frying, the sauce, then the meal.
#pragma once
#include "recipes/common/scene_sequencer.h"

class honneychillimain : public SceneSequencer {
 public:
  rt::Obj stove, bowl;
  rt::Obj mixture, plate;  // the cooked mixture gives way to the serving plate

  honneychillimain();
  void onStart() override;
  void seq1completed();
  void seq2completed();

  static void describe(rt::TypeBuilder<honneychillimain>& b);

 protected:
  void mealOver() override;

 private:
  void seq2start();
  void final();
};
