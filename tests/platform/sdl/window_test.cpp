// The window's frame loop on SDL's dummy video driver: no display needed. Events are pushed
// into SDL's queue from the frame hooks, as a real window would receive them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/scene/component.h"
#include "platform/engine.h"
#include "platform/audio/mixer.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/offscreen.h"
#include "platform/scene/world.h"

namespace rt {
namespace {

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    ASSERT_TRUE(engine.assets().scan(std::string(COOKGAME_TEST_DIR) + "/fixtures/backend/assets", error)) << error;
  }
  static void push(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
  }
  static void pushButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  Engine engine;
};

TEST_F(Window, RunsFramesOnTheRealClockUntilAfterFrameSaysStop) {
  WindowOptions opt;
  std::vector<double> dts;
  int after = 0;
  opt.beforeFrame = [&](double dt, InputFrame&) { dts.push_back(dt); };
  opt.afterFrame = [&] { return ++after < 30; };
  Mixer mixer(engine.assets());
  EXPECT_EQ(runWindow(engine, &mixer, opt), 0);
  ASSERT_EQ(dts.size(), 30u);
  EXPECT_EQ(after, 30);
  for (double dt : dts) {
    EXPECT_GE(dt, 0);
    EXPECT_LE(dt, 0.1);
  }
  // Paced, not spinning, even where the display does not wait for vsync: once that is seen
  // the frames take about 1/60 s.
  double total = 0;
  for (size_t i = dts.size() - 10; i < dts.size(); ++i) total += dts[i];
  EXPECT_GT(total, 10 * 0.014);
}

TEST_F(Window, MouseReachesTheFrameInDesignPixels) {
  WindowOptions opt;  // 1280x720: design pixels are 1.5 window points
  std::vector<InputFrame> seen;
  opt.beforeFrame = [&](double, InputFrame& in) {
    seen.push_back(in);
    if (seen.size() == 1) pushButton(SDL_MOUSEBUTTONDOWN, 640, 360);
    if (seen.size() == 2) pushButton(SDL_MOUSEBUTTONUP, 100, 200);
  };
  opt.afterFrame = [&] { return seen.size() < 4; };
  EXPECT_EQ(runWindow(engine, nullptr, opt), 0);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(seen[1].pointerDown);
  EXPECT_TRUE(seen[1].pointerHeld);
  EXPECT_NEAR(seen[1].pointer.x, 960, 1);
  EXPECT_NEAR(seen[1].pointer.y, 540, 1);
  EXPECT_TRUE(seen[2].pointerUp);
  EXPECT_FALSE(seen[2].pointerHeld);
  EXPECT_NEAR(seen[2].pointer.x, 150, 1);
  EXPECT_NEAR(seen[2].pointer.y, 300, 1);
  EXPECT_FALSE(seen[3].pointerUp);
}

TEST_F(Window, FocusLossPausesMinimisedWindowsWaitAndClosingEndsTheLoop) {
  WindowOptions opt;
  int frames = 0, lost = 0, framesAfterReturn = 0;
  std::atomic<bool> returning{false};
  std::thread restorer;
  double firstDtAfterReturn = -1;
  opt.beforeFrame = [&](double dt, InputFrame&) {
    ++frames;
    if (lost == 1) {
      EXPECT_TRUE(returning) << "a minimised window ran a frame";
      if (++framesAfterReturn == 1) firstDtAfterReturn = dt;
    }
    if (frames == 2) {
      push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
      push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);  // the same loss: told once
    }
    if (lost == 1 && framesAfterReturn == 2) {
      // Lost, back and lost again between two frames: two losses.
      push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
      push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
      push(SDL_APP_WILLENTERBACKGROUND);
    }
  };
  opt.onFocusLost = [&] {
    if (++lost != 1) return;
    restorer = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      returning = true;
      push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
      push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    });
  };
  opt.afterFrame = [&] {
    if (lost == 3) push(SDL_QUIT);
    return frames < 50;
  };
  EXPECT_EQ(runWindow(engine, nullptr, opt), 0);
  if (restorer.joinable()) restorer.join();
  EXPECT_EQ(lost, 3);
  EXPECT_LT(frames, 50);  // the close ended it
  // A quarter second away, yet the game steps at most 0.1 s.
  EXPECT_GT(firstDtAfterReturn, 0.099);
  EXPECT_LE(firstDtAfterReturn, 0.1);
}

// Paused and left, the game has nothing to do until the player comes back: the loop waits on
// events, running a frame now and then instead of sixty a second.
TEST_F(Window, APausedGameWithoutFocusIdlesUntilFocusReturns) {
  WindowOptions opt;
  int frames = 0, whileAway = 0;
  std::atomic<bool> away{false};
  std::thread restorer;
  opt.beforeFrame = [&](double, InputFrame&) {
    if (away) ++whileAway;
    if (++frames == 2) push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
  };
  opt.onFocusLost = [&] {
    engine.setTimeScale(0);  // as the settings panel does
    away = true;
    restorer = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      away = false;
      push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    });
  };
  opt.afterFrame = [&] { return !restorer.joinable() || away || frames < 2 + whileAway + 5; };
  EXPECT_EQ(runWindow(engine, nullptr, opt), 0);
  if (restorer.joinable()) restorer.join();
  // At 60 Hz 0.6 s would be 36 frames; idling, a frame every tenth of a second.
  EXPECT_GE(whileAway, 1);
  EXPECT_LE(whileAway, 12);
}

// Logic runs every frame; only what changed is put on screen, and a frame that changed
// nothing presents nothing.
TEST_F(Window, OnlyFramesThatChangeSomethingPresentAndOnlyWhatChanged) {
  Obj cam = engine.world().create("Main Camera");
  engine.world().get(cam.id())->tag = "MainCamera";
  engine.world().get(cam.id())->camera = Camera{};
  Obj dot = engine.world().create("dot");
  Sprite s;
  s.image = "white";
  s.size = {0.5f, 0.5f};
  engine.world().get(dot.id())->sprite = s;

  for (PresentPath path : {PresentPath::Software, PresentPath::Auto}) {
    WindowOptions opt;
    opt.present = path;
    int frames = 0;
    std::vector<std::pair<int, int64_t>> presents;  // frame, pixels
    opt.beforeFrame = [&](double, InputFrame&) {
      if (++frames == 10) dot.setPosition({1, 0.5f, 0});
    };
    opt.onPresent = [&](int64_t pixels) { presents.emplace_back(frames, pixels); };
    opt.afterFrame = [&] { return frames < 20; };
    ASSERT_EQ(runWindow(engine, nullptr, opt), 0);
    EXPECT_EQ(frames, 20);
    // The first frame whole; then only the frame that moved the dot, its old and new place:
    // two squares of 0.5 world units, 53 1/3 pixels at 1280x720, each taken to whole pixels
    // with a pixel of margin: 56 a side.
    ASSERT_EQ(presents.size(), 2u) << presentPathName(path);
    EXPECT_EQ(presents[0], std::make_pair(1, int64_t{1280} * 720));
    EXPECT_EQ(presents[1], std::make_pair(10, int64_t{2} * 56 * 56));
    dot.setPosition({0, 0, 0});
  }
}

// The software path draws into the window's surface and redraws only what changed: after
// sprites moved, turned and faded over several frames, what the window holds is the very
// picture a whole drawing of that frame makes.
TEST_F(Window, AfterPartialRedrawsTheWindowHoldsWhatAWholeDrawingShows) {
  Obj cam = engine.world().create("Main Camera");
  engine.world().get(cam.id())->tag = "MainCamera";
  engine.world().get(cam.id())->camera = Camera{};
  std::vector<Obj> sprites;
  for (const char* art : {"disc", "white", "updown"}) {
    Obj o = engine.world().create(art);
    Sprite s;
    s.image = art;
    s.size = {1.3f, 0.9f};
    engine.world().get(o.id())->sprite = s;
    sprites.push_back(o);
  }
  WindowOptions opt;
  opt.present = PresentPath::Software;
  int frames = 0;
  opt.beforeFrame = [&](double, InputFrame&) {
    ++frames;
    for (size_t i = 0; i < sprites.size(); ++i) {
      const float k = static_cast<float>(frames * (i + 1));
      sprites[i].setPosition({0.37f * k - 2, 0.21f * k - 1, 0});
      engine.world().get(sprites[i].id())->sprite->color.a = i == 1 ? 0.5f + 0.05f * static_cast<float>(frames % 8) : 1;
      if (i == 2) sprites[i].setRotation(11.0f * k);
    }
  };
  std::vector<uint32_t> shown;
  int w = 0, h = 0;
  opt.afterFrame = [&] {
    if (frames < 8) return true;
    // The dummy video driver has one window, ours.
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 1000 && !window; ++id) window = SDL_GetWindowFromID(id);
    SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!s) return false;
    w = s->w, h = s->h;
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < w; ++x) shown.push_back(row[x] | 0xFF000000u);
    }
    return false;
  };
  ASSERT_EQ(runWindow(engine, nullptr, opt), 0);
  ASSERT_EQ(shown.size(), size_t{1280} * 720);
  OffscreenTarget whole(engine.assets(), w, h);
  whole.draw(engine.renderList());
  size_t differ = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const OffscreenTarget::Rgba p = whole.pixel(x, y);
      const uint32_t want = 0xFF000000u | uint32_t{p.r} << 16 | uint32_t{p.g} << 8 | p.b;
      differ += shown[static_cast<size_t>(y) * w + x] != want;
    }
  EXPECT_EQ(differ, 0u);
}

// The screen may lose what was presented: exposed, or hidden and shown again, the window is
// redrawn whole; hidden, it runs no frames at all.
TEST_F(Window, ExposedOrShownAgainTheWholeWindowIsPresentedAndHiddenItRunsNoFrames) {
  Obj cam = engine.world().create("Main Camera");
  engine.world().get(cam.id())->tag = "MainCamera";
  engine.world().get(cam.id())->camera = Camera{};
  WindowOptions opt;
  opt.present = PresentPath::Software;
  int frames = 0;
  std::atomic<bool> hidden{false};
  std::thread shower;
  std::vector<int> wholeAt;
  opt.beforeFrame = [&](double, InputFrame&) {
    EXPECT_FALSE(hidden) << "a hidden window ran a frame";
    ++frames;
    if (frames == 5) push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED);
    if (frames == 8) {
      hidden = true;
      push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN);
      shower = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        hidden = false;
        push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN);
      });
    }
  };
  opt.onPresent = [&](int64_t pixels) {
    if (pixels == int64_t{1280} * 720) wholeAt.push_back(frames);
  };
  opt.afterFrame = [&] { return frames < 12; };
  EXPECT_EQ(runWindow(engine, nullptr, opt), 0);
  if (shower.joinable()) shower.join();
  EXPECT_EQ(wholeAt, (std::vector<int>{1, 6, 9}));
}

// A sound asked for during a frame, and one asked for before the first (a scene's play on
// awake), both reach the mixer: the frame must not spend them before the mixer takes them.
TEST_F(Window, SoundsAskedForBeforeAndDuringFramesReachTheMixer) {
  struct Speaker : Component {
    int updates = 0;
    void onUpdate() override {
      if (++updates == 2) object().audioPlay();
    }
  };
  Engine e;
  std::string error;
  ASSERT_TRUE(e.assets().scan(std::string(COOKGAME_TEST_DIR) + "/fixtures/platform/assets", error)) << error;
  Mixer mixer(e.assets());
  ASSERT_TRUE(mixer.loadAll(error)) << error;
  Obj music = e.world().create("music");
  AudioSource& a = e.world().get(music.id())->audio.emplace();
  a.clip = "music";
  a.loop = true;
  music.audioPlay();
  Obj speaker = e.world().create("speaker");
  AudioSource& b = e.world().get(speaker.id())->audio.emplace();
  b.clip = "click";
  b.loop = true;  // loops, so the dummy audio thread cannot finish it before it is counted
  e.world().addComponent(speaker, std::make_unique<Speaker>(), nullptr);
  std::vector<int> voices;
  WindowOptions opt;
  opt.afterFrame = [&] {
    voices.push_back(mixer.voiceCount());
    return voices.size() < 4;
  };
  EXPECT_EQ(runWindow(e, &mixer, opt), 0);
  ASSERT_EQ(voices.size(), 4u);
  EXPECT_EQ(voices[0], 1);  // the music, asked for before the first frame
  EXPECT_EQ(voices[1], 2);  // and the click, asked for in the second
}

// The game loads beside video: its first frame sees the loaded scene and hears the sound the
// scene asked for, the other sounds being put off. A load that fails ends the run with its
// code before any frame.
TEST_F(Window, TheLoadRunsBesideVideoAndItsFailureEndsTheRunBeforeAnyFrame) {
  Engine e;
  Mixer mixer(e.assets());
  bool loadedBeforeFrame = false;
  int frames = 0;
  WindowOptions opt;
  opt.load = [&] {
    std::string error;
    if (!e.assets().scan(std::string(COOKGAME_TEST_DIR) + "/fixtures/platform/assets", error)) return 7;
    mixer.startLoadingAll();
    Obj music = e.world().create("music");
    AudioSource& a = e.world().get(music.id())->audio.emplace();
    a.clip = "music";
    a.loop = true;
    music.audioPlay();
    return 0;
  };
  opt.beforeFrame = [&](double, InputFrame&) {
    if (frames == 0) loadedBeforeFrame = e.world().find("music").valid();
  };
  std::vector<int> voices;
  opt.afterFrame = [&] {
    ++frames;
    voices.push_back(mixer.voiceCount());
    return frames < 3;
  };
  EXPECT_EQ(runWindow(e, &mixer, opt), 0);
  EXPECT_TRUE(loadedBeforeFrame);
  ASSERT_EQ(voices.size(), 3u);
  EXPECT_EQ(voices[0], 1);  // the music, from the first frame on
  std::string error;
  EXPECT_TRUE(mixer.finishLoading(error)) << error;

  int failedFrames = 0;
  WindowOptions failing;
  failing.load = [] { return 3; };
  failing.beforeFrame = [&](double, InputFrame&) { ++failedFrames; };
  EXPECT_EQ(runWindow(engine, nullptr, failing), 3);
  EXPECT_EQ(failedFrames, 0);
}

// Video starts with an empty compose table (the game takes no typed text) unless the player
// names one, and whatever the window changed in the environment is put back by the time the
// game could start another program.
TEST_F(Window, VideoKeepsAPlayersComposeTableAndTheEnvironmentIsPutBack) {
  auto read = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const std::optional<std::string> bus = read("DBUS_SESSION_BUS_ADDRESS");
  for (const char* named : {static_cast<const char*>(nullptr), "/tmp/players.compose"}) {
    SCOPED_TRACE(named ? named : "no table named");
    if (named) setenv("XCOMPOSEFILE", named, 1);
    else unsetenv("XCOMPOSEFILE");
    std::optional<std::string> duringLoad, afterwards;
    WindowOptions opt;
    opt.load = [&] {
      duringLoad = read("XCOMPOSEFILE");
      return 0;
    };
    opt.afterFrame = [&] {
      afterwards = read("XCOMPOSEFILE");
      return false;
    };
    EXPECT_EQ(runWindow(engine, nullptr, opt), 0);
    EXPECT_EQ(duringLoad, std::optional<std::string>(named ? named : "/dev/null"));
    EXPECT_EQ(afterwards, named ? std::optional<std::string>(named) : std::nullopt);
    EXPECT_EQ(read("XCOMPOSEFILE"), afterwards);
    EXPECT_EQ(read("DBUS_SESSION_BUS_ADDRESS"), bus);
  }
  unsetenv("XCOMPOSEFILE");
}

}  // namespace
}  // namespace rt
