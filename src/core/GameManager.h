// The shared game-state record: the flags that gate input and overlays across every scene and
// the scene the loading screen goes to next. One per process, made on first use, never freed.
#pragma once
#include "core/traced_value.h"

namespace rt { class Trace; }

class GameManager {
 public:
  static GameManager& Instance();

  TracedFlag ForUI{"ForUI"};          // a transition or the settings panel owns the screen
  TracedFlag ForPause{"ForPause"};    // paused: pointer components ignore the pointer
  TracedFlag ForEscape{"ForEscape"};  // main-menu back-key guard
  TracedFlag ForDrag{"ForDrag"};      // interaction lock while a stage chain runs
  TracedInt loading{"loading", 0};    // build index the loading screen loads next

  // Where flag writes are traced; pass nullptr before that trace goes away.
  static void attachTrace(rt::Trace* trace);
  static rt::Trace* trace();
  // Back to fresh-process values (app start, tests); writes no trace lines.
  static void reset();

 private:
  GameManager() = default;
};
