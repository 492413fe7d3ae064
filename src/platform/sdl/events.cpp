/*
 * Sorts SDL events into two outputs: pointer and back-key input goes straight to the pointer
 * mapper, while window-level happenings become flags in the signals struct. Flags are only ever
 * set here, never cleared, so one struct can gather several events. The caller must start with a
 * fresh struct, or old signals will act again.
 */
#include "platform/sdl/events.h"

#include <SDL.h>

#include "platform/input/pointer_mapper.h"

namespace rt {

void translateEvent(const SDL_Event& e, PointerMapper& pointer, WindowSignals& out) {
  switch (e.type) {
    case SDL_QUIT:
      out.quit = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      out.lostFocus = true;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      out.gainedFocus = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: out.lostFocus = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.gainedFocus = true; break;
        // Minimising counts as losing focus too, so both flags are raised whether or not a
        // separate focus event comes.
        case SDL_WINDOWEVENT_MINIMIZED: out.lostFocus = out.minimized = true; break;
        case SDL_WINDOWEVENT_RESTORED: out.restored = out.redraw = true; break;
        case SDL_WINDOWEVENT_HIDDEN: out.hidden = true; break;
        case SDL_WINDOWEVENT_SHOWN: out.shown = out.redraw = true; break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: out.redraw = true; break;
        case SDL_WINDOWEVENT_CLOSE: out.quit = true; break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
      // A held key sends repeats; without this, holding F11 would ask for the toggle again and
      // again.
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) pointer.backKey();
      if (e.key.keysym.sym == SDLK_F11) out.toggleFullscreen = true;
      break;
    // Touch arrives as finger events only (the mouse/touch mirroring hints are off), but a
    // driver may still tag synthetic mouse events; those are skipped.
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) pointer.mouseMove({float(e.motion.x), float(e.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointer.mouseDown({float(e.button.x), float(e.button.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointer.mouseUp({float(e.button.x), float(e.button.y)});
      break;
    case SDL_FINGERDOWN:
      // SDL gives finger positions as fractions of the window, 0 to 1, whereas mouse positions are
      // in window coordinates. They are passed on unscaled, so the finger calls and mouse calls
      // take different units.
      pointer.fingerDown(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y});
      break;
    case SDL_FINGERMOTION:
      pointer.fingerMove(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y});
      break;
    case SDL_FINGERUP:
      pointer.fingerUp(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y});
      break;
    default:
      break;
  }
}

}  // namespace rt
