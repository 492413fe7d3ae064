// Sequencer of the meat scene: switches stages at once, no overlay and no meal. The scene
// opens on its third stage.
#pragma once
#include "recipes/common/scene_sequencer.h"

class meatmain : public SceneSequencer {
 public:
  meatmain();
  void onStart() override;
  void seq1completed();
  void seq2completed();

  static void describe(rt::TypeBuilder<meatmain>& b);
};
