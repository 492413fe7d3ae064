// The window's frame loop: events in, one engine frame on the real clock, sound, and a present
// of what the frame changed. Logic steps at 60 Hz whatever is drawn; a frame that changed
// nothing presents nothing, and the loop sleeps between frames.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/audio/mixer.h"
#include "platform/input/pointer_mapper.h"
#include "platform/render/raster/image_cache.h"
#include "platform/render/render_list.h"
#include "platform/scene/parts/audio_source.h"
#include "platform/sdl/audio_device.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/events.h"
#include "platform/sdl/renderer_presenter.h"
#include "platform/sdl/session_bus.h"
#include "platform/sdl/surface_presenter.h"
#include "platform/sdl/sdl_calls.h"  // last: SDL's functions from the opened library

namespace rt {

namespace {

constexpr double kMaxFrameDt = 0.1;         // after a stall the game steps at most this far
// Frames start at most this often. Vsync cannot pace us: a frame that changed nothing is not
// presented, and where vsync is claimed it does not always wait (virtual displays).
constexpr double kFramePeriod = 1.0 / 60;
// While nothing is seen the loop waits for events, looking up this often; while the game sits
// paused without focus, frames run on each event and at least this often.
constexpr int kIdleWaitMs = 100;

double seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

SDL_Renderer* createAcceleratedRenderer(SDL_Window* window) {
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  return r;
}

// The window's screen: its renderer (GPU path only) and presenter.
struct Screen {
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Presenter> presenter;

  ~Screen() {
    presenter.reset();  // its textures go before their renderer
    if (renderer) SDL_DestroyRenderer(renderer);
  }
};

// The presenter for `path` (made concrete); the GPU path falls back to software when there
// is no accelerated renderer after all. False with a message when there is neither.
bool openScreen(SDL_Window* window, const AssetCatalog& assets, std::unique_ptr<raster::ImageCache> images,
                PresentPath& path, std::string& reason, Screen& out) {
  if (path == PresentPath::Gpu) {
    out.renderer = createAcceleratedRenderer(window);
    if (out.renderer) {
      out.presenter = std::make_unique<RendererPresenter>(window, out.renderer, assets);
      return true;
    }
    reason += std::string("; no accelerated renderer (") + SDL_GetError() + ")";
    path = PresentPath::Software;
  }
  // SDL would otherwise back the window surface with a renderer texture, loading GL after all.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!images) images = std::make_unique<raster::ImageCache>(assets);
  auto surface = std::make_unique<SurfacePresenter>(window, std::move(images));
  std::string error;
  if (surface->ready(error)) {
    out.presenter = std::move(surface);
    return true;
  }
  // A window system without window surfaces: whatever renderer SDL has is better than none.
  out.renderer = SDL_CreateRenderer(window, -1, 0);
  if (!out.renderer) {
    std::fprintf(stderr, "window: cannot draw into the window (%s; %s)\n", error.c_str(), SDL_GetError());
    return false;
  }
  reason += "; no window surface (" + error + "), so SDL's renderer after all";
  path = PresentPath::Gpu;
  out.presenter = std::make_unique<RendererPresenter>(window, out.renderer, assets);
  return true;
}

// The game takes no typed text, so the input method SDL opens with video needs no compose
// table; reading the locale's (half a megabyte, one character at a time) is most of the time
// video takes to start. While it starts, the table is an empty one, unless one is named.
class NoComposeTable {
 public:
  NoComposeTable() {
    const char* named = std::getenv(kVar);
    if (!named || !*named) set_ = setenv(kVar, "/dev/null", 1) == 0;
  }
  ~NoComposeTable() {
    if (set_) unsetenv(kVar);
  }
  NoComposeTable(const NoComposeTable&) = delete;
  NoComposeTable& operator=(const NoComposeTable&) = delete;

 private:
  static constexpr const char* kVar = "XCOMPOSEFILE";
  bool set_ = false;
};

// What the first frame waits for besides video, done on another thread from the start
// (while SDL loads, the present path is settled and video starts, which mostly waits on the
// display server): the game's load, then for the software path the art of the scene as it
// stands, at the scale a window of the asked size draws at (a window that comes out otherwise
// decodes again at its own).
class StartWork {
 public:
  StartWork(Engine& engine, const WindowOptions& options) {
    worker_ = std::thread([this, &engine, &options, art = art_.get_future()]() mutable {
      const int code = options.load ? options.load() : 0;
      loaded_.set_value(code);
      if (code != 0 || !art.get()) return;
      images_ = std::make_unique<raster::ImageCache>(engine.assets());
      buildRenderList(engine.world(), engine.assets(), list_);
      images_->setScale(Letterbox(options.width, options.height, options.width, options.height).scale());
      images_->prepare(list_);
    });
  }
  ~StartWork() {
    decideArt(false);
    if (worker_.joinable()) worker_.join();
  }
  StartWork(const StartWork&) = delete;
  StartWork& operator=(const StartWork&) = delete;

  // Whether the art is decoded after the load (the software path draws it); said once.
  void decideArt(bool prefetch) {
    if (artDecided_) return;
    artDecided_ = true;
    art_.set_value(prefetch);
  }
  // The load's exit code, once it is over (0: go on); the art may still be decoding.
  int loaded() { return loaded_.get_future().get(); }
  // The decoded art (null without the prefetch), once all of it is in.
  std::unique_ptr<raster::ImageCache> takeImages() {
    decideArt(false);
    worker_.join();
    return std::move(images_);
  }

 private:
  std::promise<int> loaded_;
  std::promise<bool> art_;
  bool artDecided_ = false;
  std::unique_ptr<raster::ImageCache> images_;
  RenderList list_;
  std::thread worker_;
};

}  // namespace

int runWindow(Engine& engine, Mixer* mixer, const WindowOptions& options) {
  // A look at the machine forks: it is made before any thread starts.
  std::optional<PresentProbe> ownProbe;
  if (options.present == PresentPath::Auto && !options.probe) ownProbe.emplace();
  // What video reads of the environment as it starts is set before the load's thread starts
  // and put back once the load is over, so the environment never changes under a reader.
  std::optional<NoBusLaunch> noBusLaunch;
  std::optional<NoComposeTable> noComposeTable;
  noBusLaunch.emplace();
  noComposeTable.emplace();
  StartWork start(engine, options);
  if (const sdl::Library& lib = sdl::library(); !lib.ok) {
    std::fprintf(stderr, "window: %s\n", lib.error.c_str());
    return 1;
  }
  PresentPath path = options.present;
  std::string reason = options.presentReason.empty() ? "as asked" : options.presentReason;
  if (path == PresentPath::Auto) {
    path = (options.probe ? options.probe : &*ownProbe)->result(reason);
  }

  start.decideArt(path == PresentPath::Software && !options.fullscreen);

  // One touch must not arrive twice, as a finger and as a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "window: cannot start video (%s)\n", SDL_GetError());
    return 1;
  }
  // A game that does not load shows no window.
  const int loadCode = start.loaded();
  noComposeTable.reset();
  noBusLaunch.reset();
  if (loadCode != 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return loadCode;
  }
  // SDL's renderer draws in order and never tests depth; the window's visual is chosen here,
  // and a depth buffer the size of the screen would otherwise come with it.
  if (path == PresentPath::Gpu) SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("cookgame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(1, options.width), std::max(1, options.height), flags);
  if (!window) {
    std::fprintf(stderr, "window: cannot open a window (%s)\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }

  int exitCode = 0;
  {
    Screen screen;
    if (!openScreen(window, engine.assets(), start.takeImages(), path, reason, screen)) {
      SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      return 1;
    }
    Presenter& presenter = *screen.presenter;
    if (options.verbose) {
      std::string how = "our rasterizer into the window surface, changed rectangles only";
      if (SDL_RendererInfo info{}; screen.renderer && SDL_GetRendererInfo(screen.renderer, &info) == 0)
        how = std::string("SDL's ") + info.name + " renderer, whole frames when anything changed";
      std::fprintf(stderr, "window: presenting on the %s path: %s (%s)\n", presentPathName(path), how.c_str(),
                   reason.c_str());
    }
    // Opened once the first picture is up: finding a sound server can take longer than the
    // frame. What the first frame plays starts from its beginning then.
    AudioDevice audio;
    // The mixer takes the sources' commands from inside the frame: the frame spends them at
    // its end. The engine keeps the hook after we return, so it goes quiet then. Nothing is
    // heard before the first picture, so the first frame's commands are kept as they stand and
    // given to the mixer once that picture is up: the clips they play are read off its path.
    struct SoundSync {
      Mixer* mixer;
      bool holdFirst = true;
      std::vector<std::pair<uint64_t, AudioSource>> first;
    };
    const auto sound = std::make_shared<SoundSync>(SoundSync{mixer, true, {}});
    if (mixer) {
      engine.addFrameListener([sound, &engine] {
        if (!sound->mixer) return;
        if (!sound->holdFirst) {
          sound->mixer->sync(engine.audioSources());
          return;
        }
        for (const SourceFeed& feed : engine.audioSources()) sound->first.emplace_back(feed.key, *feed.source);
      });
    }
    bool presented = false;
    PointerMapper pointer;
    bool focused = true, minimized = false, hidden = false;
    bool screenSleep = true;
    double last = seconds();
    double nextFrame = last;

    for (;;) {
      const double frameStart = seconds();

      // Events, each acted on in arrival order (a loss, return and loss in one batch is two
      // losses). The letterbox is refreshed on resize so what follows maps through the new one.
      bool quit = false;
      SDL_Event e;
      pointer.setLetterbox(presenter.letterbox());
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          pointer.setLetterbox(presenter.letterbox());
        WindowSignals sig;
        translateEvent(e, pointer, sig);
        quit = quit || sig.quit;
        if (sig.toggleFullscreen) {
          const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
          SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          presenter.invalidate();
        }
        if (sig.redraw) presenter.invalidate();
        if (sig.minimized) minimized = true;
        if (sig.restored) minimized = false;
        if (sig.hidden) hidden = true;
        if (sig.shown) hidden = false;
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
      // Nothing is seen: wait for the window to come back instead of stepping frames.
      if (minimized || hidden) {
        SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
        nextFrame = seconds();
        continue;
      }

      // One frame of the game, stepping the real time since the last one (a stall or a spell
      // away counts, up to the clamp).
      const double realDt = std::min(frameStart - last, kMaxFrameDt);
      last = frameStart;
      InputFrame input = pointer.takeFrame();
      if (options.beforeFrame) options.beforeFrame(realDt, input);
      engine.frame(realDt, input);
      if (const int64_t pixels = presenter.present(engine.renderList()); pixels > 0 && options.onPresent)
        options.onPresent(pixels);
      // The first picture is up: sound starts, and the sounds not played yet are read behind
      // the frames.
      if (!presented && mixer) {
        std::vector<SourceFeed> feeds;
        for (auto& [key, source] : sound->first) feeds.push_back({key, &source});
        sound->holdFirst = false;
        mixer->sync(feeds);
        sound->first.clear();
        audio.open(*mixer);
        if (!focused) audio.setPaused(true);
        mixer->runPendingLoad();
      }
      presented = true;

      if (engine.system().screenSleep() != screenSleep) {
        screenSleep = engine.system().screenSleep();
        screenSleep ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
      }
      if (options.afterFrame && !options.afterFrame()) break;
      if (engine.quitRequested()) break;

      // The game waits paused for the player to come back: little can change before an event
      // arrives, so wait for one (or a while) instead of keeping time.
      if (!focused && engine.timeScale() == 0) {
        SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
        nextFrame = seconds();
        continue;
      }
      // Sleep to the next frame's start. Frames keep to the 60 Hz grid; one that ran more than
      // a whole frame late starts a new grid instead of hurrying to catch up.
      nextFrame += kFramePeriod;
      const double now = seconds();
      if (nextFrame < now - kFramePeriod) nextFrame = now;
      if (nextFrame > now) SDL_Delay(static_cast<Uint32>((nextFrame - now) * 1000.0));
    }
    sound->mixer = nullptr;
    audio.close();
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return exitCode;
}

}  // namespace rt
