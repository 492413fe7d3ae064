/*
 * Adds six sauces and spices to the pan in two groups, then has them stirred. Each Add method
 * starts one pour through entry and passes the next item as obj2, in the order ketchup, masala,
 * paprika, onion, mustard, garlic. swapBranch exchanges the groups after the masala, finishBranch
 * brings the spoon after the garlic, and the stir ends by reporting seq2completed.
 */
#include "recipes/meat/onPart2.h"

#include "platform/time/tween_service.h"

onPart2::onPart2() {
  pourStyle.playMov = false;
  pourStyle.growthDelay = 0;
  pourStyle.hold = 2.0;
  pourStyle.stopLoop = false;
  pourStyle.layerBeforeHome = true;
  pourStyle.settleDefaultLayer = false;
  pourStyle.back = PourStyle::Back::PlateOnly;
}

void onPart2::part2Start() {
  slideIn(ketchup, indication2, {});
  slideIn({}, indication1, {masala});
}

// One row per ingredient: pour pose, what comes next, the hint shown then, plate.
void onPart2::AddKetucp() {
  // The tilt has the sign of the pose's x: the ketchup pours at x 1.16 with +120, the masala at x
  // -2.9 with -25. indi belongs to the next item, so this row already passes the masala's
  // indication1.
  entry({.pour = {.obj = ketchup, .rot1 = {0, 0, 120}, .pos1 = {1.16f, 0.35f, 0}, .obj2 = masala,
                  .indi = indication1},
         .timer = false});
}

void onPart2::AddMasala() {
  // The first stage's layer stays in the pan through the ketchup and has to go before the masala
  // pour starts.
  part1Layer.setAnimatorEnabled(false);
  part1Layer.setActive(false);
  entry({.pour = {.obj = masala, .rot1 = {0, 0, -25}, .pos1 = {-2.9f, 1, 0}, .obj2 = paprika,
                  .cont = true, .indi = indication1, .plate = true},
         .timer = false});
}

void onPart2::AddPaprika() {
  entry({.pour = {.obj = paprika, .rot1 = {0, 0, -120}, .pos1 = {-2.3f, 0.65f, 0}, .obj2 = onion,
                  .indi = indication2},
         .timer = false});
}

void onPart2::AddOnion() {
  entry({.pour = {.obj = onion, .rot1 = {0, 0, 120}, .pos1 = {0.93f, 0.65f, 0}, .obj2 = mustard,
                  .indi = indication2},
         .timer = false});
}

void onPart2::AddMustard() {
  entry({.pour = {.obj = mustard, .rot1 = {0, 0, 120}, .pos1 = {0.93f, 0.65f, 0}, .obj2 = garlic,
                  .indi = indication1},
         .timer = false});
}

void onPart2::AddGarlic() {
  entry({.pour = {.obj = garlic, .rot1 = {0, 0, -120}, .pos1 = {-2.3f, 0.65f, 0}, .obj2 = {},
                  .indi = {}},
         .timer = false});
}

// After the masala the first group leaves and the second one comes in.
void onPart2::swapBranch(const PourChain&) {
  // Each item leaves on the side it poured from: the ketchup from x 1.16 to 12, the masala from x
  // -2.9 to -12.
  moveAllX({{ketchup, 12}, {masala, -12}}, 2.0);
  slideIn(paprika, indication1, {onion, mustard, garlic});
}

// After the garlic: clear the counter, then bring the spoon.
void onPart2::finishBranch(const PourChain&) {
  moveAllX({{paprika, -12}, {garlic, -12}, {onion, 12}}, 2.0);
  // The mustard is kept out of moveAllX because its own tween carries the callback that brings the
  // spoon.
  tweens().moveX(mustard, 12, 2.0).onComplete(this, [this] { objectMove(spoon, indication1, true); });
}

void onPart2::OnMixing2() {
  // On the spoon's arrival mixlayer takes the place of layer; at the end finallayer appears and
  // mix1 goes. meatmain acts on this report only in its Glaze phase, where it starts brushing the
  // loaf.
  mixChain({.stirTime = 7.0,
            .stirTimer = garlic,
            .showOnArrival = {mixlayer},
            .hideOnArrival = {layer},
            .sound = MixSpec::Sound::None,
            .hideAtEnd = {mix1},
            .showAtEnd = {finallayer},
            .debugLine = "layer1Completed",
            .last = [this] { report("seq2completed"); }});
}

void onPart2::describe(rt::TypeBuilder<onPart2>& b) {
  describeStage(b);
  b.field("layer2", &onPart2::layer2)
      .field("ketchup", &onPart2::ketchup)
      .field("masala", &onPart2::masala)
      .field("paprika", &onPart2::paprika)
      .field("mustard", &onPart2::mustard)
      .field("onion", &onPart2::onion)
      .field("garlic", &onPart2::garlic)
      .field("layer", &onPart2::layer)
      .field("mixlayer", &onPart2::mixlayer)
      .field("finallayer", &onPart2::finallayer)
      .field("mix1", &onPart2::mix1)
      .field("part1Layer", &onPart2::part1Layer, rt::Needs::Animator)
      .method("part2Start", &onPart2::part2Start)
      .method("AddKetucp", &onPart2::AddKetucp)
      .method("AddMasala", &onPart2::AddMasala)
      .method("AddPaprika", &onPart2::AddPaprika)
      .method("AddOnion", &onPart2::AddOnion)
      .method("AddMustard", &onPart2::AddMustard)
      .method("AddGarlic", &onPart2::AddGarlic)
      .method("OnMixing2", &onPart2::OnMixing2);
}
