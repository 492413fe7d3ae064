// The game's scenes in the window loop on SDL's dummy video driver: what the phone's back key
// and a lost focus do in each scene, arriving as SDL events the way a phone delivers them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/runners.h"
#include "platform/sdl/backend.h"
#include "shell/shell_fixture.h"

using namespace shelltest;

namespace {

constexpr int kMenu = 0, kSelection = 1, kEmpanadas = 2, kLoading = 6;

enum class Signal { Back, FocusLost };

class WindowKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    g.setSetting("PolicyOff", 100);
  }
  // A few frames of the window loop; the signal reaches the window before the second frame,
  // and the loop tells the game as the app's window does.
  void send(Signal s) {
    rt::WindowOptions opt;
    int frames = 0;
    opt.beforeFrame = [&](double, rt::InputFrame&) {
      if (++frames != 1) return;
      SDL_Event e{};
      if (s == Signal::Back) {
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_AC_BACK;
      } else {
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      }
      SDL_PushEvent(&e);
    };
    opt.afterFrame = [&] { return frames < 4; };
    opt.onFocusLost = [&] { app::tellFocusLost(*g); };
    ASSERT_EQ(rt::runWindow(*g, nullptr, opt), 0);
  }
  bool paused() { return g.active(kPanel) && g->timeScale() == 0.0f && GameManager::Instance().ForPause; }
  bool running() { return !g.active(kPanel) && g->timeScale() == 1.0f && !GameManager::Instance().ForPause; }

  Shell g;
};

// Where the gear shows, both open the panel, and the back key closes it again as its close
// button does.
TEST_F(WindowKeys, WhereTheGearShowsBackTogglesThePanelAndLeavingPausesTheGame) {
  for (const int scene : {kSelection, kEmpanadas}) {
    SCOPED_TRACE(scene);
    g.open(scene);
    g.stepFor(0.5);
    send(Signal::Back);
    EXPECT_TRUE(paused());
    send(Signal::Back);
    EXPECT_TRUE(running());
    send(Signal::FocusLost);
    EXPECT_TRUE(paused());
    send(Signal::FocusLost);  // a second loss leaves the open panel as it is
    EXPECT_TRUE(paused());
    send(Signal::Back);
    EXPECT_TRUE(running());
  }
}

// The loading screen and a recipe pick hid the gear: the flow runs on to its scene.
TEST_F(WindowKeys, WhereTheGameHidTheGearNeitherStopsTheFlow) {
  GameManager::Instance().loading = kSelection;
  g.open(kLoading);
  g.stepFor(1.0);
  send(Signal::FocusLost);
  send(Signal::Back);
  EXPECT_TRUE(running());
  g.stepFor(3.5);
  EXPECT_EQ(g->activeScene(), kSelection);

  g.click("SelectCanvas/select/empanadas");
  send(Signal::FocusLost);
  send(Signal::Back);
  EXPECT_TRUE(running());
  g.stepFor(1.2);
  EXPECT_EQ(g->activeScene(), kLoading);
}

// On the menu a loss opens the panel only where the gear could: not under the consent gate,
// not over the quit panel.
TEST_F(WindowKeys, OnTheMenuLeavingOpensNothingOverAnotherPanel) {
  g.setSetting("PolicyOff", 0);
  g.open(kMenu);
  g.stepFor(4.1);
  send(Signal::FocusLost);
  EXPECT_FALSE(g.active(kPanel));
  g.click("ConsentGate/panel/PolicyButton");
  EXPECT_TRUE(running());

  send(Signal::Back);
  ASSERT_TRUE(g.active("escape_panel"));
  send(Signal::FocusLost);
  EXPECT_FALSE(g.active(kPanel));
  send(Signal::Back);
  EXPECT_FALSE(g.active("escape_panel"));
  send(Signal::FocusLost);
  EXPECT_TRUE(paused());
}

}  // namespace
