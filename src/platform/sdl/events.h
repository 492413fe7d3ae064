// Event translation: SDL events to the pointer mapper, and the window-level happenings the
// frame loop acts on (close, fullscreen toggle, focus and background, exposure).
#pragma once

union SDL_Event;

namespace rt {

class PointerMapper;

struct WindowSignals {
  bool quit = false;
  bool toggleFullscreen = false;
  bool lostFocus = false;     // focus lost, minimised or about to go to the background
  bool gainedFocus = false;   // focus back, restored or back in the foreground
  bool minimized = false;     // stop drawing until restored
  bool restored = false;
  bool hidden = false;        // stop drawing until shown
  bool shown = false;
  bool redraw = false;        // exposed or resized: the screen needs every pixel again
};

void translateEvent(const SDL_Event& e, PointerMapper& pointer, WindowSignals& out);

}  // namespace rt
