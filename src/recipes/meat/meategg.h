// Receiver on each egg of the meat bowl: its crack animation's events play the crack and, at
// the end, tell the stage the egg is in, once.
#pragma once
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class meategg : public rt::Component {
 public:
  rt::Obj part;  // the object with the bowl stage

  static void describe(rt::TypeBuilder<meategg>& b);

 private:
  void crack();
  void animend();
  bool told_ = false;
};
