/*
 * Fills the bowl in two groups with two eggs between them, then has the mixture stirred. Bread,
 * milk and beef run through the pour chain, and the beef hands over to egg1. An egg is moved over
 * the bowl by crack, its animation reports back through meategg, and eggAdded either arms the
 * second egg or clears the counter for the coriander group. After the pepper, finishBranch brings
 * the spoon, and StirBowl reports seq3completed, on which meatmain moves to the pan.
 */
#include "recipes/meat/onPart3.h"

#include "interaction/dragmain.h"
#include "platform/time/tween_service.h"
#include "platform/scene/world.h"

onPart3::onPart3() {
  pourStyle.playMov = false;
  pourStyle.stopLoop = false;
  pourStyle.layerBeforeHome = true;
  pourStyle.settleDefaultLayer = false;
  pourStyle.back = PourStyle::Back::PlateOnly;
  pourStyle.returnLine = "this";
  pourStyle.settleLine = "that";
  // The completion test comes first, so the pepper's cont does not hold the stage: its settle
  // finishes the pouring and brings the spoon.
  pourStyle.done = PourStyle::Done::BelowLengthIsNext;
}

void onPart3::part3Start() {
  slideIn(bread, indication2, {milk, beef, egg, egg1});
}

// One row per ingredient: pour pose, what comes next, the hint shown then, plate.
void onPart3::AddBread() {
  entry({.pour = {.obj = bread, .rot1 = {0, 0, 25}, .pos1 = {0.93f, 0.65f, 0}, .obj2 = milk,
                  .indi = indication1, .plate = true},
         .timer = false});
}

void onPart3::AddMilk() {
  entry({.pour = {.obj = milk, .rot1 = {0, 0, -120}, .pos1 = {-2.3f, 0.65f, 0}, .obj2 = beef,
                  .indi = indication2},
         .timer = false});
}

// The beef names egg1, not egg, as the next item; eggAdded relies on egg1 being cracked first.
void onPart3::AddBeef() {
  entry({.pour = {.obj = beef, .rot1 = {0, 0, 25}, .pos1 = {0.93f, 0.65f, 0}, .obj2 = egg1,
                  .indi = indication1, .plate = true},
         .timer = false});
}

void onPart3::AddCorni() {
  entry({.pour = {.obj = coriander, .rot1 = {0, 0, -25}, .pos1 = {-2.3f, 0.65f, 0}, .obj2 = worce,
                  .indi = indication2, .plate = true},
         .timer = false});
}

void onPart3::AddWorce() {
  entry({.pour = {.obj = worce, .rot1 = {0, 0, 25}, .pos1 = {0.93f, 0.65f, 0}, .obj2 = sauce,
                  .indi = indication1, .plate = true},
         .timer = false});
}

void onPart3::AddSauce() {
  entry({.pour = {.obj = sauce, .rot1 = {0, 0, -25}, .pos1 = {-2.3f, 0.65f, 0}, .obj2 = salt,
                  .indi = indication2, .plate = true},
         .timer = false});
}

void onPart3::AddSalt() {
  entry({.pour = {.obj = salt, .rot1 = {0, 0, 120}, .pos1 = {0.93f, 0.65f, 0}, .obj2 = pepper,
                  .indi = indication2},
         .timer = false});
}

void onPart3::AddPepper() {
  // The last row names the pepper itself as next and sets cont, so it ends the pouring only with
  // the done rule chosen in the constructor. Change the two together.
  entry({.pour = {.obj = pepper, .rot1 = {0, 0, 120}, .pos1 = {0.93f, 0.65f, 0}, .obj2 = pepper,
                  .cont = true, .indi = indication1},
         .timer = false});
}

// The eggs take no pour chain: over the bowl they crack, and eggAdded counts them.
void onPart3::AddEgg1() { crack(egg1); }
void onPart3::AddEgg() { crack(egg); }

void onPart3::crack(rt::Obj e) {
  lock(true);
  // Ends any tween still running on the egg, which would otherwise compete with the move to the
  // bowl.
  tweens().kill(e);
  tweens().move(e, {-2.14f, 0, 0}, 1.0).onComplete(this, [this, e] {
    // Without its draggable the egg no longer counts as an item still to be used in
    // meathint::target.
    e.removeComponent<dragmain>();
    // Starts the crack animation, whose events reach meategg; its animend sends eggAdded back to
    // this stage.
    e.setAnimatorEnabled(true);
    nth(particles, c).playParticles();
  });
}

// Isegg1 tells which egg has just finished: false means egg1, true means egg. A repeated report
// for one egg would pass for the second one and advance c again, which is why meategg sends it
// once.
void onPart3::eggAdded() {
  rt::Obj cracked = Isegg1 ? egg : egg1;
  cracked.setAnimatorEnabled(false);
  cracked.setActive(false);
  nth(layer3, c).setActive(true);
  // The eggs bypass entry, so c is advanced here. It moves only after crack has used it for the
  // particles and the line above for the layer, so both take the same index for one egg.
  c += 1;
  if (!Isegg1) {
    // The second egg is home already: the slide-in only arms it, 1.5 s from now.
    objectMove(egg, indication1, true);
    Isegg1 = true;
    return;
  }
  // Second egg only. Each item leaves on its own side, and the beef below takes the same 1.5 s, so
  // the coriander group starts in once the counter is clear.
  moveAllX({{milk, -12}, {egg, -12}, {bread, 12}}, 1.5);
  tweens().moveX(beef, 12, 1.5).onComplete(this, [this] {
    slideIn(coriander, indication1, {});
    slideIn({}, indication2, {worce, sauce, salt, pepper});
  });
}

// After the pepper: clear the counter, then bring the spoon for the last stir.
void onPart3::finishBranch(const PourChain&) {
  // Only the second group is left to clear, since eggAdded has already sent the first one away.
  // The pepper moves separately because its tween brings the spoon.
  moveAllX({{worce, 12}, {salt, 12}, {coriander, -12}, {sauce, -12}}, 2.0);
  tweens().moveX(pepper, 12, 2.0).onComplete(this, [this] { objectMove(spoon, indication1, true); });
}

// The spoon's drop: stir the mixture together, then hand over to the pan.
void onPart3::StirBowl() {
  // The bowl's picture changes twice: layer gives way to the animated mixlayer when the spoon
  // arrives, and mixlayer to finallayer at the end of the stir.
  mixChain({.stirTime = 4.0,
            .stirTimer = pepper,
            .showOnArrival = {mixlayer},
            .hideOnArrival = {layer},
            .animateOnArrival = {mixlayer},
            .sound = MixSpec::Sound::Once,
            .hideAtEnd = {mixlayer},
            .showAtEnd = {finallayer},
            .last = [this] { report("seq3completed"); }});
}

// Needs::Animator marks the objects whose animator this stage switches on: both eggs and mixlayer.
// The method strings must match their callers, such as part3Start in meatmain and eggAdded in
// meategg.
void onPart3::describe(rt::TypeBuilder<onPart3>& b) {
  describeStage(b);
  b.field("bread", &onPart3::bread)
      .field("milk", &onPart3::milk)
      .field("beef", &onPart3::beef)
      .field("egg", &onPart3::egg, rt::Needs::Animator)
      .field("egg1", &onPart3::egg1, rt::Needs::Animator)
      .field("coriander", &onPart3::coriander)
      .field("worce", &onPart3::worce)
      .field("sauce", &onPart3::sauce)
      .field("salt", &onPart3::salt)
      .field("pepper", &onPart3::pepper)
      .field("layer", &onPart3::layer)
      .field("mixlayer", &onPart3::mixlayer, rt::Needs::Animator)
      .field("finallayer", &onPart3::finallayer)
      .field("Isegg1", &onPart3::Isegg1)
      .method("part3Start", &onPart3::part3Start)
      .method("AddBread", &onPart3::AddBread)
      .method("AddMilk", &onPart3::AddMilk)
      .method("AddBeef", &onPart3::AddBeef)
      .method("AddEgg1", &onPart3::AddEgg1)
      .method("AddEgg", &onPart3::AddEgg)
      .method("AddCorni", &onPart3::AddCorni)
      .method("AddWorce", &onPart3::AddWorce)
      .method("AddSauce", &onPart3::AddSauce)
      .method("AddSalt", &onPart3::AddSalt)
      .method("AddPepper", &onPart3::AddPepper)
      .method("eggAdded", &onPart3::eggAdded)
      .method("StirBowl", &onPart3::StirBowl);
}
