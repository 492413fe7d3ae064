// Presenter: how the window's frames reach the screen. Each presenter asks the damage tracker
// what a frame changed and puts nothing on screen when it changed nothing.
#pragma once
#include <cstdint>

#include "platform/base/letterbox.h"

namespace rt {

struct RenderList;

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Where the design space sits in the window now (its drawable size against its points).
  virtual Letterbox letterbox() const = 0;
  // Draw what `list` changed and present it; the pixels presented, 0 when nothing changed.
  virtual int64_t present(const RenderList& list) = 0;
  // The screen lost what was presented (exposed, resized, fullscreen): redraw it all next.
  virtual void invalidate() = 0;
};

}  // namespace rt
