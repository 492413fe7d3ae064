/*
 * Plays an egg-mixing stage up to its completion report: four eggs are cracked one by one, a spoon
 * stirs, eight ingredients are poured in two groups of four, and a second spoon stirs again. The
 * methods registered in describe() start the steps, and the base class chains carry the items and
 * arm the next one. forEgg counts the eggs, while c counts the pours and so picks each pour's
 * layer and particles.
 */
#include "recipes/eggroll/eggPart1.h"

#include <algorithm>

#include "platform/scene/parts/sprite.h"
#include "platform/time/tween_service.h"

namespace {
constexpr int32_t kEggs = 4;
// Local to the eggs' parent: where an egg is cracked over the bowl.
constexpr rt::Vec3 kCrackPose{2.36f, 1.06f, 0};
constexpr rt::Vec3 kStirPos{-0.88f, 0, 0};
// Items poured from the right turn by positive angles, counter-clockwise, and those from the left
// by negative ones, so both lean in toward the middle.
constexpr rt::Vec3 kRight{1.16f, 0.35f, 0};
constexpr rt::Vec3 kLeft{-1.83f, 0.35f, 0};
}  // namespace

// Finishes one short of the list's length: with nine layers wired, c = 7 after the herb still arms
// the flakes, and c = 8 after the flakes finishes.
eggPart1::eggPart1() { pourStyle.done = PourStyle::Done::AtLeastLengthLess1; }

void eggPart1::part1start() {
  objectMove(plategg, indication1, true);
  // The first egg is tapped through the shape it already has; armEgg() adds a box for the later
  // ones.
  nth(eggs, forEgg).setShapeEnabled(true);
}

// ---- the eggs ------------------------------------------------------------------------

void eggPart1::EggStart() {
  // The lock stays on through the crack animation until eggAdded() releases it or, after the last
  // egg, until the spoon arrives.
  lock(true);
  const rt::Obj egg = nth(eggs, forEgg);
  tweens().moveLocal(egg, kCrackPose, 0.5).onComplete(this, [egg] {
    playEffect(&SoundManager::eggcrack);
    egg.setAnimatorEnabled(true);
  });
}

// The crack animation has ended (through the egg's onEgg): the yolk drops into the bowl.
void eggPart1::eggAdded() {
  const rt::Obj egg = nth(eggs, forEgg), fall = nth(yolk, forEgg), lying = nth(eggpos, forEgg);
  egg.setAnimatorEnabled(false);
  fall.setActive(true);
  tweens().move(fall, lying.position(), 0.5).onComplete(this, [this, egg, fall, lying] {
    egg.setActive(false);
    fall.setActive(false);
    lying.setActive(true);
    forEgg += 1;
    // After the fourth egg forEgg is 4: the plate takes 1.5 s to leave and the spoon 1.5 s to
    // arrive, and that arrival clears the lock.
    if (forEgg >= kEggs) {
      tweens().moveX(plategg, -12, 1.5).onComplete(this, [this] { objectMove(spoon, indication1, true); });
      return;
    }
    armEgg(forEgg);
    lock(false);
    indication1.setActive(true);
  });
}

// The drop trigger never touches eggs, so the next one gets a fresh box. It spans every egg
// still waiting, so a tap on any of them cracks the next: the player taps "the eggs".
void eggPart1::armEgg(int32_t n) {
  const rt::Obj egg = nth(eggs, n);
  if (!egg) return;
  const rt::Vec3 origin = egg.localPosition();
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool any = false;
  for (int32_t i = n; i < std::min<int32_t>(kEggs, static_cast<int32_t>(eggs.size())); ++i) {
    const rt::Sprite* s = eggs[i].sprite();
    const rt::Vec2 half = s ? rt::Vec2{s->size.x / 2, s->size.y / 2} : rt::Vec2{0.5f, 0.5f};
    const rt::Vec3 c = eggs[i].localPosition() - origin;
    // The first egg sets the bounds and the rest widen them. With eggs 1 wide at x offsets 0 and
    // 1.2, x runs from -0.5 to 1.7, giving a box 2.2 wide centred at 0.6 from egg n.
    x0 = any ? std::min(x0, c.x - half.x) : c.x - half.x;
    x1 = any ? std::max(x1, c.x + half.x) : c.x + half.x;
    y0 = any ? std::min(y0, c.y - half.y) : c.y - half.y;
    y1 = any ? std::max(y1, c.y + half.y) : c.y + half.y;
    any = true;
  }
  egg.addBoxShape({x1 - x0, y1 - y0}, {(x0 + x1) / 2, (y0 + y1) / 2});
}

// ---- the first stir ------------------------------------------------------------------

void eggPart1::OnMixing1() {
  // mixlayer is left showing at the end of this stir; mix2() hides it when the second spoon
  // arrives.
  mixChain({.spoon = spoon, .stirPos = kStirPos, .stirTime = 3.5, .stirTimer = plategg,
            .showOnArrival = {mixlayer, mixlayerup},
            .hideOnArrival = {layer},
            .shine = shine,
            .sound = MixSpec::Sound::LoopOnArrival,
            .hideAtEnd = {mixlayerup},
            .stopLoopAtEnd = true,
            .last = [this] {
              // Runs at 6.5 s. The lock opens as the group starts to slide; capsicum's shape is
              // enabled 1.5 s later, on arrival.
              slideIn(capsicum, indication2, {chili, onion, garlic});
              lock(false);
            }});
}

// ---- the ingredients: one row each ---------------------------------------------------

void eggPart1::AddCap() {
  // indication2 is moved now but shown later, when AddChilli's settle arms the onion; this row's
  // own settle shows indication1 for the chili.
  entry({.pour = {.obj = capsicum, .rot1 = {0, 0, 25}, .pos1 = kRight, .obj2 = chili,
                  .indi = indication1, .plate = true},
         .place = {{indication2, {3.6f, -0.1f, 0}}}, .loop = &SoundManager::powder});
}

void eggPart1::AddChilli() {
  entry({.pour = {.obj = chili, .rot1 = {0, 0, -25}, .pos1 = kLeft, .obj2 = onion,
                  .indi = indication2, .plate = true},
         .loop = &SoundManager::powder});
}

void eggPart1::AddOnion() {
  entry({.pour = {.obj = onion, .rot1 = {0, 0, 25}, .pos1 = kRight, .obj2 = garlic,
                  .indi = indication1, .plate = true},
         .place = {{indication1, {-4.15f, -0.54f, 0}}}, .loop = &SoundManager::powder});
}

void eggPart1::AddGarlic() {
  // cont sends the settle to swapBranch(), so obj2 and indi are not used in this row.
  entry({.pour = {.obj = garlic, .rot1 = {0, 0, -25}, .pos1 = kLeft, .obj2 = chili, .cont = true,
                  .indi = indication1, .plate = true},
         .loop = &SoundManager::powder});
}

void eggPart1::AddSalt() {
  entry({.pour = {.obj = salt, .rot1 = {0, 0, 120}, .pos1 = kRight, .obj2 = pepper, .indi = indiR},
         .place = {{indiR, {2.21f, 0, 0}}, {indication2, {3.6f, 1.1f, 0}}},
         .loop = &SoundManager::salt});
}

void eggPart1::AddPepper() {
  entry({.pour = {.obj = pepper, .rot1 = {0, 0, 120}, .pos1 = kRight, .obj2 = herb, .indi = indiL},
         .loop = &SoundManager::salt});
}

void eggPart1::AddHerb() {
  entry({.pour = {.obj = herb, .rot1 = {0, 0, -125}, .pos1 = kLeft, .obj2 = flakes, .indi = indiL},
         .place = {{indiL, {-2.34f, -0.23f, 0}}}, .loop = &SoundManager::salt});
}

void eggPart1::AddFlake() {
  entry({.pour = {.obj = flakes, .rot1 = {0, 0, -125}, .pos1 = kLeft, .obj2 = flakes,
                  .indi = indication1},
         .loop = &SoundManager::salt});
}

// After the garlic: the first group leaves, the second comes in with the salt armed.
void eggPart1::swapBranch(const PourChain&) {
  moveAllX({{chili, -15}, {onion, 14}, {garlic, -14}, {capsicum, 14}}, 2.0);
  // The lock from AddGarlic() holds until the salt arrives, 1.5 s into the first group's 2 s exit.
  slideIn(salt, indiR, {flakes, herb, pepper});
}

// After the flakes: the counter clears and the second spoon comes.
void eggPart1::finishBranch(const PourChain&) {
  moveAllX({{herb, -12}, {salt, 12}, {pepper, 12}}, 2.0);
  // The flakes' own exit carries the follow-up, as moveAllX() reports no completion. The lock
  // opens 3.5 s from here, when spoon2 arrives.
  tweens().moveX(flakes, -12, 2.0).onComplete(this, [this] {
    indication1.setPosition({-3.8f, 0.5f, 0});
    objectMove(spoon2, indication1, true);
    onEnd();
  });
}

void eggPart1::onEnd() {
  // Entry 8 is the ninth layer, which the pours, numbered 0 to 7, do not grow; nth() yields none
  // if the list is shorter.
  nth(layer3, 8).setAnimatorEnabled(false);
  for (rt::Obj o : layer3) o.setSpriteLayer("Default");
}

// ---- the second stir -----------------------------------------------------------------

void eggPart1::mix2() {
  mixChain({.spoon = spoon2, .stirPos = kStirPos, .stirTime = 3.0, .stirTimer = plategg,
            .showOnArrival = {mixlayer2, mixlayerup2},
            .hideOnArrival = {mixlayer},
            .shine = shine2,
            .sound = MixSpec::Sound::LoopOnArrival,
            .hideAtEnd = {mixlayerup2},
            .showAtEnd = {layer2},
            .stopLoopAtEnd = true,
            .last = [this] {
              // mixlayer2 stays on together with layer2 during the spoon's 2 s trip home and out,
              // and goes only now, at 6 s.
              mixlayer2.setActive(false);
              mixlayerup2.setActive(false);
              report("seq1Completed");
              lock(false);
            }});
}

// Fields are wired and methods called by these strings, so a rename here must be matched wherever
// the name is used.
void eggPart1::describe(rt::TypeBuilder<eggPart1>& b) {
  describeStage(b);
  b.field("shine", &eggPart1::shine, rt::Needs::Particles)
      .field("shine2", &eggPart1::shine2, rt::Needs::Particles)
      .field("eggs", &eggPart1::eggs, rt::Needs::Animator)
      .field("yolk", &eggPart1::yolk)
      .field("eggpos", &eggPart1::eggpos)
      .field("plategg", &eggPart1::plategg)
      .field("capsicum", &eggPart1::capsicum)
      .field("chili", &eggPart1::chili)
      .field("onion", &eggPart1::onion)
      .field("garlic", &eggPart1::garlic)
      .field("salt", &eggPart1::salt)
      .field("pepper", &eggPart1::pepper)
      .field("herb", &eggPart1::herb)
      .field("flakes", &eggPart1::flakes)
      .field("mixlayer", &eggPart1::mixlayer)
      .field("layer", &eggPart1::layer)
      .field("mixlayerup", &eggPart1::mixlayerup)
      .field("mixlayer2", &eggPart1::mixlayer2)
      .field("layer2", &eggPart1::layer2)
      .field("mixlayerup2", &eggPart1::mixlayerup2)
      .field("indiL", &eggPart1::indiL)
      .field("indiR", &eggPart1::indiR)
      .field("spoon2", &eggPart1::spoon2, rt::Needs::Animator)
      .field("forEgg", &eggPart1::forEgg)
      .method("part1start", &eggPart1::part1start)
      .method("EggStart", &eggPart1::EggStart)
      .method("eggAdded", &eggPart1::eggAdded)
      .method("AddCap", &eggPart1::AddCap)
      .method("AddChilli", &eggPart1::AddChilli)
      .method("AddOnion", &eggPart1::AddOnion)
      .method("AddGarlic", &eggPart1::AddGarlic)
      .method("AddSalt", &eggPart1::AddSalt)
      .method("AddPepper", &eggPart1::AddPepper)
      .method("AddHerb", &eggPart1::AddHerb)
      .method("AddFlake", &eggPart1::AddFlake)
      .method("OnMixing1", &eggPart1::OnMixing1)
      .method("mix2", &eggPart1::mix2);
}
