/*
 * Runs the filling stage: two groups of pours, then a stir between switching the stove on and off.
 * Each pour hands entry a row that names the piece to arm next, so the rows form a chain through
 * obj2. The tomato's row ends the first group and leads to swapBranch; the pepper's ends the
 * second and leads to finishBranch. From there the stove button, the stir and the off switch
 * follow one another, and on_off reports the stage as done.
 */
#include "recipes/empanadas/EmOnPart1.h"

#include "platform/time/tween_service.h"

void EmOnPart1::part1Start() { slideIn(oil, indication1, {onion, verm, tomato}); }

// One row per ingredient: pour pose, what comes next, where a hint waits, the loop.
void EmOnPart1::AddOil() {
  // Set before entry, so that pourFlags finds it when the chain reaches the pour.
  foroil = true;
  entry({.pour = {.obj = oil, .rot1 = {0, 0, -120}, .pos1 = {-2.9f, 1, 0}, .obj2 = onion,
                  .indi = indication2},
         .place = {{indication2, {3.61f, -0.38f, 0}}}, .loop = &SoundManager::pouring});
}

void EmOnPart1::AddOnion() {
  // The rows follow the side a piece stands on. Pieces from the right pour at x 1.16 with a
  // positive turn and later leave towards 12; those from the left use a negative x and turn and
  // leave towards -12. Plates tip by 25 degrees, the oil, salt and pepper by 120.
  entry({.pour = {.obj = onion, .rot1 = {0, 0, 25}, .pos1 = {1.16f, 0.35f, 0}, .obj2 = verm,
                  .indi = indication2, .plate = true},
         .place = {{indication2, {3.61f, 0.75f, 0}}}, .loop = &SoundManager::powder});
}

void EmOnPart1::AddVermi() {
  // The next piece, the tomato, stands on the left, so the hint changes from indication2 to
  // indication1.
  entry({.pour = {.obj = verm, .rot1 = {0, 0, 25}, .pos1 = {1.16f, 0.35f, 0}, .obj2 = tomato,
                  .indi = indication1, .plate = true},
         .place = {{indication1, {-4, -0.75f, 0}}}, .loop = &SoundManager::powder});
}

void EmOnPart1::AddTomato() {
  // Last pour of the first group: there is no neighbour to arm, so obj2 and indi are empty. cont
  // is set here but not in the pepper's row, which also has no successor. indication1 is placed
  // for the mushroom that swapBranch slides in.
  entry({.pour = {.obj = tomato, .rot1 = {0, 0, -25}, .pos1 = {-2.3f, 0.65f, 0}, .obj2 = {}, .cont = true,
                  .indi = {}, .plate = true},
         .place = {{indication1, {-4.2f, 0.7f, 0}}}, .loop = &SoundManager::powder});
}

void EmOnPart1::AddShrooms() {
  entry({.pour = {.obj = mushroom, .rot1 = {0, 0, -25}, .pos1 = {-2.3f, 0.65f, 0}, .obj2 = sauce,
                  .indi = indication2, .plate = true},
         .place = {{indication2, {3.61f, -0.38f, 0}}}, .loop = &SoundManager::powder});
}

void EmOnPart1::AddSauce() {
  entry({.pour = {.obj = sauce, .rot1 = {0, 0, 25}, .pos1 = {1.16f, 0.35f, 0}, .obj2 = coriander,
                  .indi = indication1, .plate = true},
         .place = {{indication1, {-4, -0.6f, 0}}}, .loop = &SoundManager::salt});
}

void EmOnPart1::AddCorni() {
  entry({.pour = {.obj = coriander, .rot1 = {0, 0, -25}, .pos1 = {-2.3f, 0.65f, 0}, .obj2 = salt,
                  .indi = indication2, .plate = true},
         .place = {{indication2, {3.7f, 1.25f, 0}}}, .loop = &SoundManager::powder});
}

void EmOnPart1::AddSalt() {
  entry({.pour = {.obj = salt, .rot1 = {0, 0, 120}, .pos1 = {1.16f, 0.35f, 0}, .obj2 = pepper,
                  .indi = indication2},
         .place = {{indication2, {2.75f, 1.25f, 0}}}, .loop = &SoundManager::salt});
}

void EmOnPart1::AddPepper() {
  // With obj2 empty and cont left unset, this pour closes the stage's ingredients. The hint it
  // places is the one finishBranch uses for the spoon.
  entry({.pour = {.obj = pepper, .rot1 = {0, 0, 120}, .pos1 = {1.16f, 0.35f, 0},
                  .obj2 = {}, .indi = {}},
         .place = {{indication1, {-4.05f, 1, 0}}}, .loop = &SoundManager::salt});
}

void EmOnPart1::pourFlags(const PourChain&) {
  if (foroil) oil_layer.setAnimatorEnabled(true);
}

void EmOnPart1::returnFlags(const PourChain&) {
  if (!foroil) return;
  // Undoes pourFlags, so the oil layer animates just while something is being poured.
  oil_layer.setAnimatorEnabled(false);
  oil_layer.setSpriteLayer("Default");
}

// After the tomato the first group leaves and the second one comes in.
void EmOnPart1::swapBranch(const PourChain&) {
  moveAllX({{oil, -12}, {onion, 12}, {tomato, -12}, {verm, 12}}, 2.0);
  slideIn(mushroom, indication1, {coriander, sauce, salt, pepper});
}

// After the pepper: clear the counter, bring the spoon, offer the stove.
void EmOnPart1::finishBranch(const PourChain&) {
  moveAllX({{mushroom, -12}, {salt, 12}, {pepper, 12}, {coriander, -12}}, 2.0);
  // The sauce leaves on its own, faster tween because its arrival starts the next step. The spoon
  // sets off at 1.5 and the stove hint follows at 3.0, counted from the start of this method.
  tweens().moveX(sauce, 12, 1.5).onComplete(this, [this] {
    invoke("activeindi", 1.5);
    objectMove(spoon, indication1, false);
  });
}

void EmOnPart1::OnMixing1() {
  // The oil has slid off the counter by now but still carries the stir timer. On arrival the
  // animated mix layers replace layer12, and at the end finallayer replaces them. The last
  // callback leads on to switching the stove off.
  mixChain({.stirTimer = oil,
            .showOnArrival = {mixlayer, mixlayerup},
            .hideOnArrival = {layer12},
            .animateOnArrival = {mixlayer},
            .shine = shine,
            .hideAtEnd = {mixlayerup, mixlayer},
            .showAtEnd = {finallayer},
            .debugLine = "layer1Completed",
            .last = [this] { offactive(); }});
}

// Called through invoke in finishBranch, so the registered name and that string must agree.
void EmOnPart1::activeindi() { armControl(indistove, btnon); }

void EmOnPart1::onbtnstove() {
  stoveOn(fire);
  indication1.setActive(true);
  // The spoon is armed here, not when it slides in, so stirring waits for the fire.
  spoon.setShapeEnabled(true);
  lock(false);
}

void EmOnPart1::offactive() { armControl(indibtn, stove); }

void EmOnPart1::on_off() {
  stoveOff(fire);
  // Only the button swap waits for this delay; the report below goes out at once.
  after(sauce, 0.2, [this] {
    btnon.setActive(false);
    btnon2.setActive(true);
  });
  report("seq1completed");
  indication2.setPosition({3.4f, 1.63f, 0});
  indication1.setPosition({3.2f, 0, 0});
}

void EmOnPart1::describe(rt::TypeBuilder<EmOnPart1>& b) {
  // Adds the shared stage fields, such as the spoon and the two hints, which this class uses but
  // does not declare.
  describeStage(b);
  b.field("shine", &EmOnPart1::shine, rt::Needs::Particles)
      .field("oil", &EmOnPart1::oil)
      .field("onion", &EmOnPart1::onion)
      .field("verm", &EmOnPart1::verm)
      .field("tomato", &EmOnPart1::tomato)
      .field("mushroom", &EmOnPart1::mushroom)
      .field("sauce", &EmOnPart1::sauce)
      .field("coriander", &EmOnPart1::coriander)
      .field("salt", &EmOnPart1::salt)
      .field("pepper", &EmOnPart1::pepper)
      .field("oil_layer", &EmOnPart1::oil_layer, rt::Needs::Animator)
      .field("btnon", &EmOnPart1::btnon, rt::Needs::Shape)
      .field("indistove", &EmOnPart1::indistove)
      .field("btnon2", &EmOnPart1::btnon2)
      .field("fire", &EmOnPart1::fire)
      .field("foroil", &EmOnPart1::foroil)
      .field("mixlayer", &EmOnPart1::mixlayer, rt::Needs::Animator)
      .field("finallayer", &EmOnPart1::finallayer)
      .field("mixlayerup", &EmOnPart1::mixlayerup)
      .field("layer12", &EmOnPart1::layer12)
      .field("indibtn", &EmOnPart1::indibtn)
      .field("stove", &EmOnPart1::stove, rt::Needs::Shape)
      .method("part1Start", &EmOnPart1::part1Start)
      .method("AddOil", &EmOnPart1::AddOil)
      .method("AddOnion", &EmOnPart1::AddOnion)
      .method("AddVermi", &EmOnPart1::AddVermi)
      .method("AddTomato", &EmOnPart1::AddTomato)
      .method("AddShrooms", &EmOnPart1::AddShrooms)
      .method("AddSauce", &EmOnPart1::AddSauce)
      .method("AddCorni", &EmOnPart1::AddCorni)
      .method("AddSalt", &EmOnPart1::AddSalt)
      .method("AddPepper", &EmOnPart1::AddPepper)
      .method("OnMixing1", &EmOnPart1::OnMixing1)
      .method("activeindi", &EmOnPart1::activeindi)
      .method("onbtnstove", &EmOnPart1::onbtnstove)
      .method("offactive", &EmOnPart1::offactive)
      .method("on_off", &EmOnPart1::on_off);
}
