/*
 * Moves the empanadas scene from one stage to the next. When a stage ends, its completion method
 * clears that stage's objects and hands coverFor two things: the name of the next step and a
 * lambda that swaps the scenery. The named step then calls uncover and starts the next stage, or
 * the meal after the last one.
 */
#include "recipes/empanadas/empanadasmain.h"

#include "core/GameManager.h"
#include "platform/engine.h"

empanadasmain::empanadasmain() : SceneSequencer({-1.5f, 1.5f, -2.3f, -1.0f}) {}

void empanadasmain::onStart() {
  show({stove, col1});
  GameManager::Instance().loading = 1;
  startStage(seq1, "part1Start");
}

void empanadasmain::seq1completed() {
  hide({col1, seq1});
  coverFor("seq2start", [this] { hide({mix1, mix11, stove}); show({bowl, seq2}); });
}

void empanadasmain::seq2start() {
  show({col2});
  startStage(seq2, "part2Start");
  uncover();
}

void empanadasmain::seq2completed() {
  hide({col2, seq2});
  coverFor("seq3start", [this] { hide({mix2, mix21, seq2, bowl}); show({seq3}); });
}

void empanadasmain::seq3start() {
  uncover();
  show({col3});
  startStage(seq3, "part3Start");
}

// Unlike seq1 and seq2, seq3 is not hidden at once: it stays until the swap lambda runs, which
// also brings back the stove that seq1completed took away.
void empanadasmain::seq3completed() {
  hide({col3});
  coverFor("frying", [this] { show({col1, stove}); hide({seq3}); show({seq4}); });
}

void empanadasmain::frying() {
  uncover();
  startStage(seq4, "finalStart");
}

void empanadasmain::fryingdone() {
  hide({col3});
  coverFor("Eat", [this] { hide({layers, stove, seq4}); show({seq5}); });
}

// The last step starts no stage; the swap lambda in fryingdone has already shown seq5.
void empanadasmain::Eat() {
  uncover();
  startEating();
}

void empanadasmain::mealOver() {
  hideSettingsButton();
  engine().settings().setInt("honey", 1);
}

// The strings given to coverFor, such as "seq2start", have to match the method names registered
// here, so rename both together.
void empanadasmain::describe(rt::TypeBuilder<empanadasmain>& b) {
  describeSequencer(b);
  b.field("seq1", &empanadasmain::seq1)
      .field("seq2", &empanadasmain::seq2)
      .field("seq3", &empanadasmain::seq3)
      .field("seq4", &empanadasmain::seq4)
      .field("seq5", &empanadasmain::seq5)
      .field("col1", &empanadasmain::col1)
      .field("col2", &empanadasmain::col2)
      .field("col3", &empanadasmain::col3)
      .field("stove", &empanadasmain::stove)
      .field("bowl", &empanadasmain::bowl)
      .field("mix1", &empanadasmain::mix1)
      .field("mix11", &empanadasmain::mix11)
      .field("mix2", &empanadasmain::mix2)
      .field("mix21", &empanadasmain::mix21)
      .field("layers", &empanadasmain::layers)
      .method("seq1completed", &empanadasmain::seq1completed)
      .method("seq2completed", &empanadasmain::seq2completed)
      .method("seq3completed", &empanadasmain::seq3completed)
      .method("fryingdone", &empanadasmain::fryingdone)
      .method("seq2start", &empanadasmain::seq2start)
      .method("seq3start", &empanadasmain::seq3start)
      .method("frying", &empanadasmain::frying)
      .method("Eat", &empanadasmain::Eat);
}
