/*
 * Fills the pan with oil, onion and ginger in turn, then has it stirred. Each Add method starts
 * one pour through entry and names the item that follows as obj2. After the ginger, finishBranch
 * clears the counter and brings the spoon, and the stir ends by reporting seq1completed, on which
 * meatmain moves to the glaze stage.
 */
#include "recipes/meat/onPart1.h"

#include "platform/time/tween_service.h"

onPart1::onPart1() {
  pourStyle.playMov = false;
  pourStyle.growthDelay = 0;
  pourStyle.hold = 2.0;
  pourStyle.stopLoop = false;
  pourStyle.settleDefaultLayer = false;
  pourStyle.back = PourStyle::Back::None;
  pourStyle.done = PourStyle::Done::BelowLengthIsNext;
}

void onPart1::part1Start() {
  // The oil is used first and leads with its own hint; onion and ginger come in without a lead
  // item, to wait their turn.
  slideIn(oil, indication1, {});
  slideIn({}, indication2, {onion, ginger});
}

// One row per ingredient; the plate flag only fades the food (pour numbers 1 and 2).
void onPart1::AddOil() {
  // Set before entry, so that pourFlags finds it true on the oil's own pour.
  foroil = true;
  entry({.pour = {.obj = oil, .rot1 = {0, 0, -120}, .pos1 = {-2.9f, 1, 0}, .obj2 = onion,
                  .indi = indication2},
         .timer = false});
}

void onPart1::AddOnion() {
  entry({.pour = {.obj = onion, .rot1 = {0, 0, 25}, .pos1 = {1.16f, 0.35f, 0}, .obj2 = ginger,
                  .indi = indication2, .plate = true},
         .timer = false});
}

void onPart1::AddGinger() {
  entry({.pour = {.obj = ginger, .rot1 = {0, 0, 25}, .pos1 = {1.16f, 0.35f, 0}, .obj2 = {},
                  .indi = indication2, .plate = true},
         .timer = false});
}

void onPart1::pourFlags(const PourChain&) {
  if (foroil) oil_layer.setAnimatorEnabled(true);
}

void onPart1::returnFlags(const PourChain&) {
  if (foroil) oil_layer.setAnimatorEnabled(false);
}

// After the ginger: clear the counter, then bring the spoon.
void onPart1::finishBranch(const PourChain&) {
  moveAllX({{oil, -15}, {ginger, 12}}, 2.0);
  // The onion takes the same 2 s as the two items above, so the end of its tween also means the
  // counter is clear.
  tweens().moveX(onion, 12, 2.0).onComplete(this, [this] { objectMove(spoon, indication1, true); });
}

void onPart1::OnMixing1() {
  mixChain({.stirTime = 3.0,
            .stirTimer = oil,
            .animateOnArrival = {mixlayer1},
            .sound = MixSpec::Sound::None,
            .debugLine = "layer1Completed",
            .last = [this] { report("seq1completed"); }});
}

void onPart1::describe(rt::TypeBuilder<onPart1>& b) {
  describeStage(b);
  b.field("layer1", &onPart1::layer1)
      .field("oil", &onPart1::oil)
      .field("onion", &onPart1::onion)
      .field("ginger", &onPart1::ginger)
      .field("oil_layer", &onPart1::oil_layer, rt::Needs::Animator)
      .field("mixlayer1", &onPart1::mixlayer1, rt::Needs::Animator)
      .field("foroil", &onPart1::foroil)
      .method("part1Start", &onPart1::part1Start)
      .method("AddOil", &onPart1::AddOil)
      .method("AddOnion", &onPart1::AddOnion)
      .method("AddGinger", &onPart1::AddGinger)
      .method("OnMixing1", &onPart1::OnMixing1);
}
