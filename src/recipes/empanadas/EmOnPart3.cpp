/*
 * Runs the shaping stage: the dough is rolled out, two discs are cut, the scenery changes, and one
 * disc is filled and folded. Each step animates its tool, swaps objects to show the result, and
 * arms the next piece from its last callback. Flooring and Shape return their tool home between
 * uses, and c counts the cuts to decide whether the ring is needed again. The stage ends when
 * ended shows the folded piece and reports seq3completed.
 */
#include "recipes/empanadas/EmOnPart3.h"

#include "platform/scene/parts/sprite.h"
#include "platform/time/tween_service.h"

void EmOnPart3::part3Start() {
  indication2.setPosition({3.48f, 0.6f, 0});
  slideIn(bailan, indication2, {ring});
}

void EmOnPart3::Flooring() {
  lock(true);
  tweens().kill(bailan);
  // Taken before the move and captured by value, so the callbacks can send the roller back after
  // this call has returned.
  const rt::Vec3 home = homeOf(bailan);
  indication.setPosition({-0.3f, 0.9f, 0});
  playEffect(&SoundManager::mov);
  tweens().move(bailan, {0, -0.7f, 0}, 1.0).onComplete(this, [this, home] {
    bailan.setAnimatorEnabled(true);
    playLoop(&SoundManager::bailan);
    // Shown before dough1 starts to animate, so dough2 is already in place when dough1 is hidden
    // at the end of the rolling.
    dough2.setActive(true);
    dough1.setAnimatorEnabled(true);
    after(ring, 3.0, [this, home] {
      bailan.setAnimatorEnabled(false);
      stopLoop();
      dough1.setActive(false);
      flour.setActive(false);
      tweens().move(bailan, home, 1.0).onComplete(this, [this] {
        // The roller slides away while the ring is armed; unlocking does not wait for it to leave.
        tweens().moveX(bailan, 14, 2.0);
        ring.setShapeEnabled(true);
        lock(false);
        indication1.setActive(true);
      });
    });
  });
}

void EmOnPart3::Shape() {
  lock(true);
  debugLine(std::to_string(c));
  playEffect(&SoundManager::mov);
  const rt::Vec3 home = homeOf(ring);
  // Fixes the index for the nested callbacks, so the mask aimed at and the shape shown belong to
  // the same cut.
  const int32_t cut = c;
  tweens().move(ring, nth(masks, cut).position(), 1.5).onComplete(this, [this, home, cut] {
    playEffect(&SoundManager::doughcut);
    ring.setAnimatorEnabled(true);
    after(ring, 1.0, [this, home, cut] {
      nth(shapes, cut).setActive(true);
      nth(masks, cut).setActive(true);
      tweens().move(ring, home, 1.0).onComplete(this, [this] {
        c += 1;
        // Two cuts in all: after the first, c is 1 and the ring is armed again; after the second,
        // c is 2, the ring leaves and empanadas1 is armed. masks and shapes therefore need entries
        // 0 and 1.
        if (c > 1) {
          tweens().moveX(ring, -12, 1.5).onComplete(this, [this] {
            empanadas1.setShapeEnabled(true);
            indication.setActive(true);
          });
          return;
        }
        // The drop trigger took the old shape; a fresh one the size of the cutter.
        const rt::Sprite* s = ring.sprite();
        // A missing sprite or one without width falls back to a 1 by 1 box, so the ring can still
        // be dropped for the second cut.
        ring.addBoxShape(s && s->size.x > 0 ? s->size : rt::Vec2{1, 1});
        lock(false);
        indication1.setActive(true);
      });
    });
  });
}

// Shows img first, changes the scenery 0.77 later and hides img 1.0 after that, so the swap
// happens while img is up, for 1.77 in total.
void EmOnPart3::RingDone() {
  indication.setPosition({-0.94f, 1.78f, 0});
  img.setActive(true);
  after(dough1, 0.77, [this] {
    stove.setActive(false);
    objectMove(masala1, indication2, true);
    objectMove(plate, indication1, false);
    for (rt::Obj o : {dough2, dough1, temp, flour2}) o.setActive(false);
    after(dough1, 1.0, [this] { img.setActive(false); });
  });
}

// The filling is spooned from its bowl onto the laid-out disc.
void EmOnPart3::AddMasala() {
  // The spoon animates between arrived and tipped. tipped exchanges the filling in the bowl, ms,
  // for the filling on the disc, masala2, and home arms pressemp for the next step.
  tipChain({.obj = masala1, .pos = {1.4f, -0.35f, 0}, .playMov = true, .hold = 1.2, .pause = 0.2,
            .arrived = [this] {
              playEffect(&SoundManager::powder);
              masala1.setAnimatorEnabled(true);
            },
            .tipped = [this] {
              masala1.setAnimatorEnabled(false);
              stopLoop();
              masala2.setActive(true);
              ms.setActive(false);
            },
            .home = [this] {
              playEffect(&SoundManager::back);
              tweens().moveX(masala1, 12, 1.0);
              pressemp.setShapeEnabled(true);
              indiemp.setActive(true);
            }});
}

void EmOnPart3::empmoved() {
  // The folding guide appears only once the piece has settled into place, so folding cannot begin
  // on a moving target.
  tweens().moveLocal(pressemp, {0.01f, -0.33f, 1}, 0.5).onComplete(this, [this] {
    indiemp.setActive(true);
    shapecollider.setActive(true);
    temp.setActive(false);
  });
}

void EmOnPart3::ended() {
  for (rt::Obj o : {indiemp, shapecollider, empshape}) o.setActive(false);
  empfolded.setActive(true);
  // The pause leaves the folded piece on view before the report ends the stage.
  after(indiemp, 0.5, [this] {
    indiemp.setActive(false);
    report("seq3completed");
  });
}

void EmOnPart3::describe(rt::TypeBuilder<EmOnPart3>& b) {
  // Registers the inherited stage fields too; c, which Shape uses, is not declared in this class.
  describeStage(b);
  b.field("masks", &EmOnPart3::masks)
      .field("shapes", &EmOnPart3::shapes)
      .field("bailan", &EmOnPart3::bailan, rt::Needs::Animator)
      .field("masala1", &EmOnPart3::masala1, rt::Needs::Animator)
      .field("masala2", &EmOnPart3::masala2)
      .field("dough1", &EmOnPart3::dough1, rt::Needs::Animator)
      .field("dough2", &EmOnPart3::dough2)
      .field("ring", &EmOnPart3::ring, rt::Needs::Animator)
      .field("indication", &EmOnPart3::indication)
      .field("empanadas1", &EmOnPart3::empanadas1, rt::Needs::Shape)
      .field("ms", &EmOnPart3::ms)
      .field("flour", &EmOnPart3::flour)
      .field("flour2", &EmOnPart3::flour2)
      .field("img", &EmOnPart3::img)
      .field("stove", &EmOnPart3::stove)
      .field("plate", &EmOnPart3::plate)
      .field("temp", &EmOnPart3::temp)
      .field("pressemp", &EmOnPart3::pressemp, rt::Needs::Shape)
      .field("indiemp", &EmOnPart3::indiemp)
      .field("empshape", &EmOnPart3::empshape)
      .field("shapecollider", &EmOnPart3::shapecollider)
      .field("empfolded", &EmOnPart3::empfolded)
      .method("part3Start", &EmOnPart3::part3Start)
      .method("Flooring", &EmOnPart3::Flooring)
      .method("Shape", &EmOnPart3::Shape)
      .method("AddMasala", &EmOnPart3::AddMasala)
      .method("RingDone", &EmOnPart3::RingDone)
      .method("empmoved", &EmOnPart3::empmoved)
      .method("ended", &EmOnPart3::ended);
}
