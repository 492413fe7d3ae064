/*
 * Builds the sauce from a chain of pours and then finishes the dish. Each ingredient method passes
 * entry one row that names its pour pose and usually the ingredient to arm next; the pour hooks
 * add what is special to the oil, to the change of groups and to the end. After the soya come the
 * stove, the stir, the fried pieces and the spring onions. The spring onions use the same hooks
 * under a number of their own, and that last pour reports the stage as completed.
 */
#include "recipes/honeychilli/hepart2.h"

#include "interaction/dragmain.h"
#include "platform/time/tween_service.h"
#include "platform/scene/world.h"

namespace {
// Entry 9 of the layers and effects belongs to the spring onions, not to the pouring.
constexpr int32_t kSpringOnions = 9;
}  // namespace

// finishBranch has to be reached by two pours, the soya and later the spring onions, so the end
// test must hold for more than one number.
hepart2::hepart2() { pourStyle.done = PourStyle::Done::AtLeastLengthLess1; }

// Brings in the first group only; the onion, sauce, honey, lemon and soya wait for swapBranch.
void hepart2::part2Start() { slideIn(oil, indication1, {garlic, chilli, ginger}); }

// One row per ingredient: pour pose, what comes next, where the hints wait, the loop.
void hepart2::AddOil() {
  // Set before entry because pourFlags and returnFlags look at it during the pour. In the row,
  // obj2 is the next ingredient and indi the hint on its side: indication1 serves the left,
  // indication2 the right. The chilli stands on the left, so it gets indication1.
  foroil = true;
  entry({.pour = {.obj = oil, .rot1 = {0, 0, -120}, .pos1 = {-2.9f, 1, 0}, .obj2 = chilli,
                  .indi = indication1},
         .place = {{indication2, {3.7f, 0.65f, 0}}, {indication1, {-4.25f, -0.3f, 0}}},
         .loop = &SoundManager::pouring});
}

// This row places no hints: the garlic comes next, and the oil's row has already put indication2
// at 3.7, 0.65.
void hepart2::AddChilli() {
  entry({.pour = {.obj = chilli, .rot1 = {0, 0, -25}, .pos1 = {-2.3f, 0.65f, 0}, .obj2 = garlic,
                  .indi = indication2, .plate = true},
         .loop = &SoundManager::powder});
}

void hepart2::AddGarlic() {
  entry({.pour = {.obj = garlic, .rot1 = {0, 0, 25}, .pos1 = {1.16f, 0.35f, 0}, .obj2 = ginger,
                  .indi = indication2, .plate = true},
         .place = {{indication2, {3.7f, -0.35f, 0}}}, .loop = &SoundManager::powder});
}

// The last pour of the first group names no next ingredient. It sets cont instead, and the onion
// comes in through swapBranch.
void hepart2::AddGinger() {
  entry({.pour = {.obj = ginger, .rot1 = {0, 0, 25}, .pos1 = {1.16f, 0.35f, 0}, .cont = true,
                  .plate = true},
         .place = {{indication2, {3.25f, 1.22f, 0}}, {indication1, {-4, 0.5f, 0}}},
         .loop = &SoundManager::powder});
}

void hepart2::AddOnion() {
  entry({.pour = {.obj = onion, .rot1 = {0, 0, 25}, .pos1 = {1.16f, 0.35f, 0}, .obj2 = sauce,
                  .indi = indication1, .plate = true},
         .place = {{indication2, {3.5f, 0, 0}}, {indication1, {-4.15f, 0.3f, 0}}},
         .loop = &SoundManager::powder});
}

// Pours sauce, despite the method's name; the chilli belongs to AddChilli.
void hepart2::AddChillis() {
  entry({.pour = {.obj = sauce, .rot1 = {0, 0, -25}, .pos1 = {-2.3f, 0.65f, 0}, .obj2 = honey,
                  .indi = indication2, .plate = true},
         .place = {{indication1, {-4.15f, -0.77f, 0}}}, .loop = &SoundManager::salt});
}

void hepart2::AddHoney() {
  entry({.pour = {.obj = honey, .rot1 = {0, 0, 25}, .pos1 = {1.16f, 0.35f, 0}, .obj2 = lemon,
                  .indi = indication1, .plate = true},
         .place = {{indication2, {3.2f, -1, 0}}, {indication1, {-3.9f, 0.5f, 0}}},
         .loop = &SoundManager::salt});
}

// As with the chilli, no hint is moved: indication2 for the soya was placed by the honey's row.
void hepart2::AddLemon() {
  entry({.pour = {.obj = lemon, .rot1 = {0, 0, -25}, .pos1 = {-2.3f, 0.65f, 0}, .obj2 = soya,
                  .indi = indication2, .plate = true},
         .loop = &SoundManager::salt});
}

// With neither obj2 nor cont in the row, what follows the soya is left to finishBranch.
void hepart2::AddSoya() {
  entry({.pour = {.obj = soya, .rot1 = {0, 0, 25}, .pos1 = {1.16f, 0.35f, 0}, .plate = true},
         .place = {{indication2, {3.58f, 0.71f, 0}}, {indication1, {-3.9f, 0.5f, 0}}},
         .loop = &SoundManager::salt});
}

void hepart2::pourFlags(const PourChain& ch) {
  // The other pours name their loop in the entry row. The spring onions bypass entry, so their
  // loop is started here.
  if (ch.n == kSpringOnions) playLoop(&SoundManager::powder);
  if (!foroil) return;
  oil_layer.setAnimatorEnabled(true);
  oil_layer.setSpriteLayer("Default");
}

// Clearing the flag here limits the oil layer's animation to the first pour; the eight ingredients
// after it skip both hooks' oil steps.
void hepart2::returnFlags(const PourChain&) {
  if (!foroil) return;
  oil_layer.setAnimatorEnabled(false);
  foroil = false;
}

// The spring onions settle without a sound.
void hepart2::settleSound(const PourChain& ch) {
  if (ch.n != kSpringOnions) StageBase::settleSound(ch);
}

// After the ginger the first group leaves and the second one comes in.
void hepart2::swapBranch(const PourChain&) {
  // Everything leaves towards the side it was poured from: oil and chilli to the left, ginger and
  // garlic to the right. Of the arriving five, the onion is the one passed true, being the next to
  // pour.
  moveAllX({{oil, -12}, {chilli, -12}, {ginger, 12}, {garlic, 12}}, 2.0);
  objectMove(sauce, indication1, false);
  objectMove(honey, indication2, false);
  objectMove(lemon, indication2, false);
  objectMove(onion, indication2, true);
  objectMove(soya, indication2, false);
}

// After the soya: clear the counter, bring the spoon, offer the stove. After the spring
// onions, which pour with the number past the last ingredient, the stage is done.
void hepart2::finishBranch(const PourChain& ch) {
  if (ch.n == kSpringOnions) {
    report("seq2completed");
    return;
  }
  moveAllX({{soya, 12}, {onion, 12}, {honey, 12}, {sauce, -12}}, 2.0);
  // The lemon leaves in the same 2 s as the other four, so its callback marks the moment the
  // counter is clear. The stove is offered 1.5 s after that, 3.5 s after this branch began, while
  // the spoon comes in.
  tweens().moveX(lemon, -12, 2.0).onComplete(this, [this] {
    after(soya, 1.5, [this] { armControl(indistove, btnon); });
    objectMove(spoon, indication1, false);
  });
}

// Swaps the two stove controls: btnon has done its work, and btn2 is armed later by OnMixing1 to
// switch the stove off. The spoon gets its shape only here, so stirring needs a lit stove.
void hepart2::onbtnstove() {
  fire.setActive(true);
  indication1.setActive(true);
  btnon.setActive(false);
  btn2.setActive(true);
  spoon.setShapeEnabled(true);
  lock(false);
  stoveOn(fire);
}

// The stir leaves the spoon at home and the lock set until the stove is off.
void hepart2::OnMixing1() {
  // On arrival the unmixed layer is replaced by mixlayer and mixlayerup; at the end mixlayerup
  // goes too, leaving mixlayer as the finished sauce. The spoon is not moved out here because
  // ended slides it away.
  mixChain({.stirTimer = oil,
            .showOnArrival = {mixlayer, mixlayerup},
            .hideOnArrival = {layer},
            .shine = shine,
            .hideAtEnd = {mixlayerup},
            .moveOut = false,
            .last = [this] { armControl(indistove, btn2); }});
}

// Runs once the stove is off. The plate, the spring onions and the spoon move for 1 s each, so the
// spoon's callback finds the plate in place. Only the plate is armed; the spring onions stay
// without a shape until AddfryEggs has finished.
void hepart2::ended() {
  fire.setActive(false);
  stopLoop();
  tweens().moveX(btnon, -1.33f, 0.2);
  tweens().moveX(springOnions, 3.85f, 1.0);
  tweens().moveX(plate, 3.8f, 1.0);
  tweens().moveX(spoon, -12, 1.0).onComplete(this, [this] {
    indication2.setActive(true);
    plate.setShapeEnabled(true);
    lock(false);
  });
}

// The fried pieces slide from their plate into the sauce.
void hepart2::AddfryEggs() {
  // The hint is moved before the tip starts, ready for the spring onions, and shown when the plate
  // is home. Removing dragmain on arrival keeps the plate from being dragged a second time. eggs
  // plays the slide and is replaced by eggs2, the pieces lying in the sauce.
  tipChain({.obj = plate, .pos = {1.16f, 0.35f, 0}, .playMov = true, .hold = 1.5,
            .before = [this] { indication2.setPosition({3.77f, -0.25f, 0}); },
            .arrived = [this] {
              plate.removeComponent<dragmain>();
              playEffect(&SoundManager::powder);
              eggs.setAnimatorEnabled(true);
            },
            .tipped = [this] {
              stopLoop();
              eggs.setActive(false);
              eggs2.setActive(true);
            },
            .home = [this] {
              indication2.setActive(true);
              plate.setSpriteLayer("Default");
              springOnions.setShapeEnabled(true);
              lock(false);
            }});
}

// A pour of its own number with the plate fade; no entry row, no count, no back sound.
void hepart2::AddOnionspring() {
  // The hooks recognise this pour by the number passed here: pourFlags starts the powder loop,
  // settleSound stays silent and finishBranch reports "seq2completed".
  onAdding(springOnions, {0, 0, 25}, {1.16f, 0.35f, 0}, kSpringOnions, {}, false, {}, true);
}

// Inherited members used above, such as spoon and the two hints, are not in this list; the shared
// stage entries come from describeStage.
void hepart2::describe(rt::TypeBuilder<hepart2>& b) {
  describeStage(b);
  b.field("shine", &hepart2::shine, rt::Needs::Particles)
      .field("oil", &hepart2::oil)
      .field("chilli", &hepart2::chilli)
      .field("garlic", &hepart2::garlic)
      .field("ginger", &hepart2::ginger)
      .field("onion", &hepart2::onion)
      .field("sauce", &hepart2::sauce)
      .field("honey", &hepart2::honey)
      .field("lemon", &hepart2::lemon)
      .field("soya", &hepart2::soya)
      .field("oil_layer", &hepart2::oil_layer, rt::Needs::Animator)
      .field("foroil", &hepart2::foroil)
      .field("mixlayer", &hepart2::mixlayer)
      .field("layer", &hepart2::layer)
      .field("mixlayerup", &hepart2::mixlayerup)
      .field("springOnions", &hepart2::springOnions, rt::Needs::Animator)
      .field("plate", &hepart2::plate, rt::Needs::Shape)
      .field("eggs", &hepart2::eggs, rt::Needs::Animator)
      .field("eggs2", &hepart2::eggs2)
      .field("btnon", &hepart2::btnon, rt::Needs::Shape)
      .field("indistove", &hepart2::indistove)
      .field("fire", &hepart2::fire)
      .field("btn2", &hepart2::btn2, rt::Needs::Shape)
      .method("part2Start", &hepart2::part2Start)
      .method("AddOil", &hepart2::AddOil)
      .method("AddChilli", &hepart2::AddChilli)
      .method("AddGarlic", &hepart2::AddGarlic)
      .method("AddGinger", &hepart2::AddGinger)
      .method("AddOnion", &hepart2::AddOnion)
      .method("AddChillis", &hepart2::AddChillis)
      .method("AddHoney", &hepart2::AddHoney)
      .method("AddLemon", &hepart2::AddLemon)
      .method("AddSoya", &hepart2::AddSoya)
      .method("onbtnstove", &hepart2::onbtnstove)
      .method("OnMixing1", &hepart2::OnMixing1)
      .method("ended", &hepart2::ended)
      .method("AddfryEggs", &hepart2::AddfryEggs)
      .method("AddOnionspring", &hepart2::AddOnionspring);
}
