// On each egg: hears the end of its crack animation, hands over to the stage and plays the
// shell tapping the bowl's rim a moment later.
#pragma once
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class onEgg : public rt::Component {
 public:
  rt::Obj part;  // carries the eggPart1

  static void describe(rt::TypeBuilder<onEgg>& b);

 private:
  void animend();
  void eggs();
};
