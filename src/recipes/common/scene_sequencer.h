// What the recipe sequencers share: the 2 s transition overlay between stages and the eating
// finale. A recipe's sequencer lists, step by step, what it shows, hides and starts.
#pragma once
#include <functional>
#include <initializer_list>

#include "platform/scene/component.h"
#include "platform/base/math.h"
#include "platform/scene/reflection.h"

// Strict bounds: a press on an edge is outside.
struct BiteRect {
  float x0, x1, y0, y1;
  bool contains(rt::Vec2 p) const { return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1; }
};

class SceneSequencer : public rt::Component {
 public:
  rt::Obj seq1, seq2, seq3, seq4, seq5;  // stage objects; seq1 also carries the timers
  rt::Obj col1, col2, col3;              // stage groups
  rt::Obj img;                           // transition overlay
  rt::Obj next, taptext, bite, parti;    // end screen, prompt, bite template, win particles
  rt::Obj dish, cheer;                   // the dish, and what celebrates on it at the win

  // Every way into a recipe lands here, and the meal before may have left the interaction lock
  // set (its last chain never releases it): a recipe starts unlocked.
  void onCreate() override;
  void onUpdate() override;
  // One bite; the sixth ends the meal.
  void biting();
  // Read by the player bot: whether taps on the dish count now, and where they must land.
  bool eating() const { return eating_; }
  const BiteRect& biteRect() const { return rect_; }

 protected:
  explicit SceneSequencer(BiteRect rect) : rect_(rect) {}

  // The completion call: overlay up, `nextStep` by delayed call after 2 s, ForUI set, and
  // `underOverlay` when the 1 s timer on seq1 ends.
  void coverFor(const char* nextStep, std::function<void()> underOverlay);
  // The next step: overlay down, ForUI cleared by a 0.2 s timer on seq1.
  void uncover();
  // A stage's start operation, by message so it shows in the trace.
  void startStage(rt::Obj stage, const char* operation);
  void startEating() { eating_ = true; }

  static void show(std::initializer_list<rt::Obj> objs);
  static void hide(std::initializer_list<rt::Obj> objs);

  // What the end of the meal does besides the shared effects (unlock key, settings button).
  virtual void mealOver() {}
  // Hide the settings button of the main camera's settings component.
  void hideSettingsButton();
  // The win's moment on the dish: it hops, and the cheer pops up over it with its sparkles.
  void celebrate();

  // Fields every sequencer wires; call first from the recipe's describe().
  template <class T>
  static void describeSequencer(rt::TypeBuilder<T>& b) {
    b.field("img", &T::img)
        .field("next", &T::next)
        .field("taptext", &T::taptext)
        .field("bite", &T::bite)
        .field("parti", &T::parti, rt::Needs::Particles)
        .field("dish", &T::dish)
        .field("cheer", &T::cheer, rt::Needs::Animator)
        .method("biting", &T::biting);
  }

 private:
  BiteRect rect_;
  rt::Vec3 curPosition;
  int32_t bites = 0;
  bool eating_ = false;
  bool mealDone_ = false;  // the win screen is up
  bool leaving_ = false;   // its back key already led on
};
