// Sequencer of the empanadas scene: filling, dough, shaping, frying, then the meal.
#pragma once
#include "recipes/common/scene_sequencer.h"

class empanadasmain : public SceneSequencer {
 public:
  rt::Obj stove, bowl;
  rt::Obj mix1, mix11, mix2, mix21, layers;  // what the stages leave in the pan and bowl

  empanadasmain();
  void onStart() override;
  void seq1completed();
  void seq2completed();
  void seq3completed();
  void fryingdone();

  static void describe(rt::TypeBuilder<empanadasmain>& b);

 protected:
  void mealOver() override;

 private:
  void seq2start();
  void seq3start();
  void frying();
  void Eat();
};
