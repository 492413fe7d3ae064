// Sequencer of the egg roll scene: egg mixture, pan and roll, then the meal (no unlock).
#pragma once
#include "recipes/common/scene_sequencer.h"

class sproutmain : public SceneSequencer {
 public:
  rt::Obj stove, bowl;
  rt::Obj taptoeat;  // the served dish, moved into place by the last transition

  sproutmain();
  void onStart() override;
  void seq1Completed();
  void seq2Completed();

  static void describe(rt::TypeBuilder<sproutmain>& b);

 private:
  void seq2start();
  void tapEat();
};
