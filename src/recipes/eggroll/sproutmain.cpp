/*
 * Takes the scene from the mixing stage to the pan stage and on to the meal. Each completion
 * handler hides the finished stage and gives coverFor the name of the next step, along with a
 * callback that rearranges the props. That next step calls uncover once its part of the scene is
 * ready.
 */
#include "recipes/eggroll/sproutmain.h"

#include "core/GameManager.h"
#include "platform/time/tween_service.h"

sproutmain::sproutmain() : SceneSequencer({-1.3f, 1.3f, -1.9f, -1.0f}) {}

void sproutmain::onStart() {
  startStage(seq1, "part1start");
  GameManager::Instance().loading = 1;
}

void sproutmain::seq1Completed() {
  hide({col1, seq1});
  coverFor("seq2start", [this] {
    show({stove});
    tweens().moveX(bowl, 12, 0.1);
    tweens().moveY(bowl, -1.2f, 0.1);
  });
}

// Reached by name from seq1Completed's coverFor, so a rename must change that string and describe
// as well.
void sproutmain::seq2start() {
  show({col2});
  startStage(seq2, "part2Start");
  show({seq2});
  hide({bowl});
  uncover();
}

void sproutmain::seq2Completed() {
  hide({col2, seq2});
  coverFor("tapEat", [this] {
    hide({stove});
    tweens().moveX(taptoeat, 0, 0.1);
  });
}

void sproutmain::tapEat() {
  uncover();
  startEating();
  show({taptext});
}

void sproutmain::describe(rt::TypeBuilder<sproutmain>& b) {
  describeSequencer(b);
  b.field("seq1", &sproutmain::seq1)
      .field("seq2", &sproutmain::seq2)
      .field("col1", &sproutmain::col1)
      .field("col2", &sproutmain::col2)
      .field("stove", &sproutmain::stove)
      .field("bowl", &sproutmain::bowl)
      .field("taptoeat", &sproutmain::taptoeat)
      .method("seq1Completed", &sproutmain::seq1Completed)
      .method("seq2Completed", &sproutmain::seq2Completed)
      .method("seq2start", &sproutmain::seq2start)
      .method("tapEat", &sproutmain::tapEat);
}
