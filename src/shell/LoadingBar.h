// LoadingBar: fills the loading screen's progress bar over the hold, on game time, growing
// the fill from its left edge; while the next scene's files are still arriving, no further
// than the share of them that has come.
#pragma once
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class LoadingBar : public rt::Component {
 public:
  static void describe(rt::TypeBuilder<LoadingBar>& b);

  rt::Obj fill;           // sprite scaled along x from 0 to 1
  float seconds = 4.15f;  // the whole hold, up to the next scene's load
  float width = 1.0f;     // the fill's full width in world units

  void onStart() override;
  void onUpdate() override;

 private:
  void show(float k);
  double startedAt_ = 0;
  rt::Vec3 home_;
};
