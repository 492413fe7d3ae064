// The window's frame loop: events in, one engine frame on the real clock, sound, drawing.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/engine.h"
#include "platform/letterbox.h"
#include "platform/mixer.h"
#include "platform/pointer_mapper.h"
#include "platform/raster/draw_list.h"
#include "platform/raster/framebuffer.h"
#include "platform/raster/image_cache.h"
#include "platform/raster/row_workers.h"
#include "platform/sdl/audio_device.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/draw.h"
#include "platform/sdl/events.h"
#include "platform/sdl/texture_cache.h"

namespace rt {

namespace {

constexpr double kMaxFrameDt = 0.1;         // after a stall the game steps at most this far
// Frames never run faster than this. Vsync usually paces us already; where it is claimed but
// does not wait (virtual displays, some drivers) or the machine is too busy to tell, the cap
// keeps an idle game from spinning a core.
constexpr double kCappedFrame = 1.0 / 60;

double seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

SDL_Renderer* createRenderer(SDL_Window* window) {
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(window, -1, 0);
  return r;
}

Letterbox currentLetterbox(SDL_Window* window, SDL_Renderer* renderer) {
  int dw = 0, dh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer, &dw, &dh);
  SDL_GetWindowSize(window, &ww, &wh);
  return Letterbox(dw, dh, ww, wh);
}

// A renderer without a GPU shows the runtime's software drawing (the screenshot's pixels)
// through one streaming texture; SDL's own software quads are several times slower.
class SoftwareView {
 public:
  explicit SoftwareView(const AssetCatalog& assets) : images_(assets) {}
  ~SoftwareView() {
    if (texture_) SDL_DestroyTexture(texture_);
  }
  SoftwareView(const SoftwareView&) = delete;
  SoftwareView& operator=(const SoftwareView&) = delete;

  void draw(SDL_Renderer* r, const RenderList& list, const Letterbox& box) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    if (w <= 0 || h <= 0) return;
    if (!texture_ || w != frame_.width || h != frame_.height) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      if (!texture_) {
        std::fprintf(stderr, "window: cannot make a %dx%d frame texture (%s)\n", w, h, SDL_GetError());
        return;
      }
      SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
      frame_.resize(w, h);
    }
    raster::drawRenderList(frame_, list, images_, box, &workers_);
    SDL_UpdateTexture(texture_, nullptr, frame_.pixels.data(), w * 4);
    SDL_RenderCopy(r, texture_, nullptr, nullptr);
  }

 private:
  raster::Framebuffer frame_;
  raster::ImageCache images_;
  raster::RowWorkers workers_{raster::RowWorkers::defaultThreads()};
  SDL_Texture* texture_ = nullptr;
};

bool isSoftware(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

int runWindow(Engine& engine, Mixer* mixer, const WindowOptions& options) {
  // One touch must not arrive twice, as a finger and as a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "window: cannot start video (%s)\n", SDL_GetError());
    return 1;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("cookgame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(1, options.width), std::max(1, options.height), flags);
  if (!window) {
    std::fprintf(stderr, "window: cannot open a window (%s)\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }
  SDL_Renderer* renderer = createRenderer(window);
  if (!renderer) {
    std::fprintf(stderr, "window: cannot make a renderer (%s)\n", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }

  int exitCode = 0;
  {
    std::unique_ptr<SoftwareView> software;
    std::unique_ptr<TextureCache> textures;
    if (isSoftware(renderer)) software = std::make_unique<SoftwareView>(engine.assets());
    else textures = std::make_unique<TextureCache>(renderer, engine.assets());
    AudioDevice audio;
    if (mixer) audio.open(*mixer);
    // The mixer takes the sources' commands from inside the frame: the frame spends them at
    // its end. The engine keeps the hook after we return, so it goes quiet then.
    struct SoundSync { Mixer* mixer; bool firstFrame = true; };
    const auto sound = std::make_shared<SoundSync>(SoundSync{mixer});
    if (mixer) {
      engine.addFrameListener([sound, &engine] {
        if (!sound->mixer) return;
        // The first frame does not wait for sounds still loading; later frames do.
        sound->mixer->sync(engine.world(), !sound->firstFrame);
        sound->firstFrame = false;
      });
    }
    PointerMapper pointer;
    bool focused = true, minimized = false;
    bool screenSleep = true;
    double last = seconds();

    for (;;) {
      const double frameStart = seconds();

      // Events, each acted on in arrival order (a loss, return and loss in one batch is two
      // losses). The letterbox is refreshed on resize so what follows maps through the new one.
      bool quit = false;
      SDL_Event e;
      pointer.setLetterbox(currentLetterbox(window, renderer));
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          pointer.setLetterbox(currentLetterbox(window, renderer));
        WindowSignals sig;
        translateEvent(e, pointer, sig);
        quit = quit || sig.quit;
        if (sig.toggleFullscreen) {
          const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
          SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        if (sig.minimized) minimized = true;
        if (sig.restored) minimized = false;
        if (sig.lostFocus && focused) {
          focused = false;
          audio.setPaused(true);
          pointer.release();
          if (options.onFocusLost) options.onFocusLost();
        }
        if ((sig.gainedFocus || sig.restored) && !focused && !minimized) {
          focused = true;
          audio.setPaused(false);
        }
      }
      if (quit) break;
      if (minimized) {
        // Nothing is seen: wait for the window to come back instead of spinning.
        SDL_WaitEventTimeout(nullptr, 100);
        continue;
      }

      // One frame of the game, stepping the real time since the last one (a stall or a spell
      // minimised counts, up to the clamp).
      const double realDt = std::min(frameStart - last, kMaxFrameDt);
      last = frameStart;
      InputFrame input = pointer.takeFrame();
      if (options.beforeFrame) options.beforeFrame(realDt, input);
      engine.frame(realDt, input);
      if (software) software->draw(renderer, engine.renderList(), currentLetterbox(window, renderer));
      else drawRenderList(renderer, engine.renderList(), *textures, currentLetterbox(window, renderer));
      SDL_RenderPresent(renderer);

      if (engine.system().screenSleep() != screenSleep) {
        screenSleep = engine.system().screenSleep();
        screenSleep ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
      }
      if (options.afterFrame && !options.afterFrame()) break;
      if (engine.quitRequested()) break;

      const double spent = seconds() - frameStart;
      if (spent < kCappedFrame)
        SDL_Delay(static_cast<Uint32>((kCappedFrame - spent) * 1000.0));
    }
    sound->mixer = nullptr;
    audio.close();
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return exitCode;
}

}  // namespace rt
