/*
 * Runs the dough stage: flour, salt and water go through the shared pour chain, while the butter
 * has a step of its own between salt and water. The Add methods set flags before calling entry,
 * and the hooks read them to choose animations, sounds and what to arm. Once the water has
 * settled, finishBranch clears the counter and brings the spoon, and the stir ends by reporting
 * seq2completed.
 */
#include "recipes/empanadas/EmOnPart2.h"

#include "interaction/dragmain.h"
#include "platform/time/tween_service.h"
#include "platform/scene/world.h"

EmOnPart2::EmOnPart2() { pourStyle.plateFade = false; }

void EmOnPart2::part2Start() { slideIn(flour, indication2, {salt, butter, water}); }

void EmOnPart2::AddFlour() {
  isfloor = true;
  entry({.pour = {.obj = flour, .rot1 = {0, 0, 125}, .pos1 = {1.16f, 0.65f, 0}, .obj2 = salt,
                  .indi = indication2},
         .place = {{indication2, {3.2f, 0, 0}}, {indication1, {-3.56f, 0, 0}}},
         .loop = &SoundManager::flour});
}

void EmOnPart2::AddSalt() {
  isSalt = true;
  // Makes armExtra enable butter2 along with the usual next piece, since butter2 is what AddButter
  // moves.
  Isbutter = true;
  entry({.pour = {.obj = salt, .rot1 = {0, 0, 120}, .pos1 = {1.16f, 0.35f, 0}, .obj2 = butter,
                  .indi = indication1},
         .place = {{indication1, {-3.65f, 0.25f, 0}}, {indication2, {3.5f, 0.9f, 0}}},
         .loop = &SoundManager::salt});
}

void EmOnPart2::AddOil() {
  foroil = true;
  // An empty obj2 without cont makes this the last pour, and indication1 is placed for the spoon
  // that finishBranch slides in.
  entry({.pour = {.obj = water, .rot1 = {0, 0, -120}, .pos1 = {-2, 1, 0}, .obj2 = {},
                  .indi = indication2},
         .place = {{indication1, {-3.8f, 0.9f, 0}}}, .loop = &SoundManager::pouring});
}

// The butter piece drops in whole: no pour, no sound; its layer just appears.
void EmOnPart2::AddButter() {
  // The pour chain does not run here, so this step does its work by hand: it locks input, places
  // the hint, shows the layer, arms the water and advances c.
  lock(true);
  tweens().kill(butter2);
  indication1.setPosition({-4.3f, 2.1f, 0});
  tweens().move(butter2, {0, 0.55f, 0}, 1.0).onComplete(this, [this] {
    // Shrinking and dropping both take 1.0, so the piece reaches its final size as it lands.
    tweens().scale(butter2, 0.65f, 1.0);
    // Without its drag component the piece cannot be picked up again during the drop.
    butter2.removeComponent<dragmain>();
    tweens().move(butter2, {-0.82f, -1.025f, 0}, 1.0).onComplete(this, [this] {
      butter2.setActive(false);
      nth(layer3, c).setActive(true);
      indication1.setActive(true);
      water.setShapeEnabled(true);
      lock(false);
      // Advanced after nth has used it, so the layer shown belongs to this step and not to the
      // next.
      c += 1;
    });
  });
}

void EmOnPart2::pourFlags(const PourChain&) {
  if (foroil) waterlayer.setAnimatorEnabled(true);
  // settleSound clears isfloor after the flour, so later pours leave the cloud alone.
  if (isfloor) ata.setAnimatorEnabled(true);
}

void EmOnPart2::returnFlags(const PourChain&) {
  if (foroil) {
    waterlayer.setAnimatorEnabled(false);
    waterlayer.setSpriteLayer("Default");
  }
  ata.setActive(false);
}

// The flour's settle is silent and uses up its flag. isSalt is not cleared, so both the salt and
// the water settle with back2.
void EmOnPart2::settleSound(const PourChain&) {
  if (isfloor) {
    isfloor = false;
    return;
  }
  playEffect(isSalt ? &SoundManager::back2 : &SoundManager::back);
}

void EmOnPart2::armExtra(const PourChain&) {
  if (Isbutter) butter2.setShapeEnabled(true);
}

void EmOnPart2::finishBranch(const PourChain&) {
  // The butter object leaves with the others; butter2 was already hidden when it landed.
  moveAllX({{butter, -12}, {flour, 12}, {water, -12}, {salt, 12}}, 2.0);
  slideIn(spoon, indication1, {});
}

void EmOnPart2::OnMixing1() {
  // The looped stir sound needs stopLoopAtEnd to finish with the stir. layer22 stays visible under
  // the mix layers until finallayer takes over.
  mixChain({.stirTimer = water,
            .showOnArrival = {mixlayer, mixlayerup},
            .animateOnArrival = {mixlayer},
            .shine = shine,
            .sound = MixSpec::Sound::Loop,
            .hideAtEnd = {mixlayerup, mixlayer, layer22},
            .showAtEnd = {finallayer},
            .stopLoopAtEnd = true,
            .spoonDefaultLayerAtEnd = true,
            .debugLine = "layer1Completed",
            .last = [this] { report("seq2completed"); }});
}

void EmOnPart2::describe(rt::TypeBuilder<EmOnPart2>& b) {
  describeStage(b);
  b.field("shine", &EmOnPart2::shine, rt::Needs::Particles)
      .field("flour", &EmOnPart2::flour)
      .field("salt", &EmOnPart2::salt)
      .field("butter", &EmOnPart2::butter)
      .field("water", &EmOnPart2::water)
      .field("butter2", &EmOnPart2::butter2, rt::Needs::Shape)
      .field("waterlayer", &EmOnPart2::waterlayer, rt::Needs::Animator)
      .field("foroil", &EmOnPart2::foroil)
      .field("Isbutter", &EmOnPart2::Isbutter)
      .field("isfloor", &EmOnPart2::isfloor)
      .field("isSalt", &EmOnPart2::isSalt)
      .field("mixlayer", &EmOnPart2::mixlayer, rt::Needs::Animator)
      .field("finallayer", &EmOnPart2::finallayer)
      .field("layer22", &EmOnPart2::layer22)
      .field("ata", &EmOnPart2::ata, rt::Needs::Animator)
      .field("mixlayerup", &EmOnPart2::mixlayerup)
      .method("part2Start", &EmOnPart2::part2Start)
      .method("AddFlour", &EmOnPart2::AddFlour)
      .method("AddSalt", &EmOnPart2::AddSalt)
      .method("AddButter", &EmOnPart2::AddButter)
      .method("AddOil", &EmOnPart2::AddOil)
      .method("OnMixing1", &EmOnPart2::OnMixing1);
}
