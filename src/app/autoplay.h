// The player bot: plays the game through the pointer alone, like a patient player who knows how
// the game's controls behave but not the recipes. It waits until something is armed (an
// enabled shape of an active object whose hint shows), drags items onto what their drop
// triggers want, taps armed tap controls, bites the dish, presses Next, and walks the shell:
// consent, menu, selection, Home; a panel left open by someone else it closes first.
// Everything it does goes on the trace as {"ev":"bot",...}.
#pragma once
#include <set>
#include <string>

#include "app/pointer_driver.h"
#include "platform/input/input_frame.h"
#include "platform/base/math.h"
#include "platform/scene/object.h"

namespace rt { class Engine; }

namespace app {

class Autoplay {
 public:
  // Game seconds with nothing armed before the bot gives up.
  static constexpr double kIdleGameSeconds = 30;
  // Real seconds with nothing armed before it gives up even if game time stands still (a
  // paused game would otherwise keep a headless run going for ever).
  static constexpr double kIdleRealSeconds = 120;
  // Actions in a row that changed nothing in the game before it gives up.
  static constexpr int kMaxFruitless = 20;

  Autoplay(rt::Engine& engine, int fps);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Decide and write this frame's pointer into `in`; call before each frame.
  void step(rt::InputFrame& in);
  // Whether the last step set the pointer (in a window the mouse is left alone otherwise).
  bool touchedPointer() const { return touched_; }
  bool done() const { return done_; }
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }

 private:
  enum class Turn { Acted, Waiting, NotMine };
  bool decide();  // true when it started a gesture
  Turn shellStep();  // NotMine outside the shell's screens
  bool recipeStep();
  // Act on the first armed thing in scene order: a tap control whose hint shows (with `hinted`
  // false: whose hint is hidden), or, when `mayDrag`, an item whose hint shows, dragged onto an
  // armed shape with the tag its drop trigger wants. The interaction lock holds only the items.
  bool actOnArmed(bool mayDrag, bool hinted);
  Turn goHome();
  void tap(rt::Obj o, const std::string& why);
  void tapWorld(rt::Vec2 world, const std::string& what);
  void drag(rt::Obj item, rt::Obj target);
  void wait(const std::string& what);
  void acted();
  void fail(const std::string& why);

  rt::Engine& engine_;
  int listener_ = 0;  // our trace listener, removed with us
  int fps_;
  PointerDriver driver_;
  bool touched_ = false;

  const int startScene_;
  const bool recipeRun_;     // started on a recipe scene: over when its Next leads away
  std::set<int> eaten_;      // recipe scenes whose meal the bot finished
  int nextPressedIn_ = -1;   // scene in which the finale's Next was pressed
  bool allEaten_ = false;    // nothing left to pick on the selection screen
  bool leaving_ = false;     // a pick or Home on this screen leads away; the buttons stay up
  bool panelWanted_ = false; // the bot opened the settings panel itself (to go home)
  int bites_ = 0;

  bool done_ = false;
  std::string failure_;
  std::string waitingFor_;
  std::string lastAction_ = "none";
  int lastScene_ = -1;
  double idleSinceGame_ = 0, idleSinceReal_ = 0;
  double decideAt_ = 0;      // unscaled time of the next decision
  bool inGesture_ = false;
  bool progress_ = false;    // the game answered since the gesture began
  int fruitless_ = 0;
};

}  // namespace app
