/*
 * Runs the honey chilli dish as two cooking stages and then the meal. When a stage completes,
 * coverFor takes the name of the next step and a lambda that swaps the scene objects; that step,
 * seq2start or final, lifts the cover again with uncover.
 */
#include "recipes/honeychilli/honneychillimain.h"

#include "core/GameManager.h"
#include "platform/engine.h"

honneychillimain::honneychillimain() : SceneSequencer({-1.5f, 1.5f, -2.3f, -1.0f}) {}

void honneychillimain::onStart() {
  // SettingPopup loads the scene held in loading, so Next after the meal leads to scene 1.
  GameManager::Instance().loading = 1;
  startStage(seq1, "part1Start");
}

void honneychillimain::seq1completed() {
  hide({col1});
  coverFor("seq2start", [this] { hide({seq1}); show({stove}); hide({bowl}); show({seq2}); });
}

void honneychillimain::seq2start() {
  show({col2});
  startStage(seq2, "part2Start");
  // Comes last, so the second stage is already started when the cover lifts.
  uncover();
}

void honneychillimain::seq2completed() {
  hide({col2});
  coverFor("final", [this] { hide({mixture}); show({plate}); hide({seq2, stove}); });
}

void honneychillimain::final() {
  uncover();
  startEating();
}

void honneychillimain::mealOver() {
  hideSettingsButton();
  engine().settings().setInt("sprout", 1);
}

// seq2start and final are listed although private, because coverFor refers to them by name.
void honneychillimain::describe(rt::TypeBuilder<honneychillimain>& b) {
  describeSequencer(b);
  b.field("seq1", &honneychillimain::seq1)
      .field("seq2", &honneychillimain::seq2)
      .field("col1", &honneychillimain::col1)
      .field("col2", &honneychillimain::col2)
      .field("stove", &honneychillimain::stove)
      .field("bowl", &honneychillimain::bowl)
      .field("mixture", &honneychillimain::mixture)
      .field("plate", &honneychillimain::plate)
      .method("seq1completed", &honneychillimain::seq1completed)
      .method("seq2completed", &honneychillimain::seq2completed)
      .method("seq2start", &honneychillimain::seq2start)
      .method("final", &honneychillimain::final);
}
