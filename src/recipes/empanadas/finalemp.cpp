/*
 * Runs the frying stage as a chain of steps, where a finished animation arms the control for the
 * next one. The plate is tipped into the pan, then the brush becomes usable, then the stove, and
 * after the frying time the stove control is offered again to end the stage. The steps are
 * registered by name in describe, and ended reports "fryingdone" to the sequencer.
 */
#include "recipes/empanadas/finalemp.h"

#include "platform/time/tween_service.h"

void finalemp::finalStart() {
  slideIn(emp1, indication2, {oil});
  maskfinal.setActive(true);
}

// The empanadas slide from their plate into the pan.
void finalemp::AddEmps() {
  // Two objects stand for the same food: emp2 plays the slide off the plate and is then replaced
  // by emps, which lies in the pan. The brush gets its shape only once the plate is home, so
  // buttering cannot start earlier.
  tipChain({.obj = emp1, .pos = {1, 0.35f, 0}, .playMov = true,
            .arrived = [this] {
              emp2.setAnimatorEnabled(true);
              playEffect(&SoundManager::thingbread);
            },
            .tipped = [this] {
              emp2.setAnimatorEnabled(false);
              emp2.setActive(false);
              emps.setActive(true);
            },
            .home = [this] {
              indication1.setActive(true);
              lock(false);
              brush.setShapeEnabled(true);
              for (rt::Obj e : empanadas) e.setSpriteLayer("table");
            }});
}

// The brush moves by local position; its parent sits at the origin, so pos2 means the same.
void finalemp::butter() {
  lock(true);
  tweens().kill(brush);
  playEffect(&SoundManager::mov);
  // Home is read before the tween starts and carried through the nested callbacks, because the
  // brush's own position changes from here on.
  const rt::Vec3 home = homeOf(brush);
  tweens().moveLocal(brush, {1.92f, 2, 25}, 1.0).onComplete(this, [this, home] {
    brush.setAnimatorEnabled(true);
    playLoop(&SoundManager::butter);
    // The butter layer fades in over 1.8 s, inside the 2.2 s that the brush keeps stroking, so the
    // colour is complete before the brush leaves.
    tweens().color(oil_layer, {1, 1, 1, 1}, 1.8);
    after(indisound, 2.2, [this, home] {
      stopLoop();
      brush.setAnimatorEnabled(false);
      tweens().moveLocal(brush, home, 1.0).onComplete(this, [this] {
        tweens().moveX(emp1, 12, 1.0);
        tweens().moveX(oil, -12, 1.0).onComplete(this, [this] {
          debugLine("end");
        });
        // The stove is offered as soon as the brush is home; it does not wait for the plate and
        // the oil to slide out.
        stove.setActive(true);
        btnon.setShapeEnabled(true);
        indion.setActive(true);
      });
    });
  });
}

// The brushed butter stays in the pan: the empanadas fry in it.
void finalemp::finish() {
  stoveOn(fire, &SoundManager::boiling);
  emps.setAnimatorEnabled(true);
  // The call goes by name, so "offactive" must stay registered in describe.
  invoke("offactive", 3.0);
}

// Ends the frying animation after its 3 s, while the flame and the boiling loop carry on until
// ended.
void finalemp::offactive() {
  armControl(indion, stove);
  emps.setAnimatorEnabled(false);
}

void finalemp::ended() {
  fire.setActive(false);
  maskfinal.setActive(false);
  report("fryingdone");
  stopLoop();
}

void finalemp::describe(rt::TypeBuilder<finalemp>& b) {
  describeStage(b);
  b.field("oil", &finalemp::oil)
      .field("emp1", &finalemp::emp1)
      .field("emps", &finalemp::emps, rt::Needs::Animator)
      .field("emp2", &finalemp::emp2, rt::Needs::Animator)
      .field("brush", &finalemp::brush, rt::Needs::Animator)
      .field("oil_layer", &finalemp::oil_layer, rt::Needs::Sprite)
      .field("fire", &finalemp::fire)
      .field("empanadas", &finalemp::empanadas)
      .field("indion", &finalemp::indion)
      .field("btnon", &finalemp::btnon, rt::Needs::Shape)
      .field("maskfinal", &finalemp::maskfinal)
      .field("stove", &finalemp::stove, rt::Needs::Shape)
      .method("finalStart", &finalemp::finalStart)
      .method("AddEmps", &finalemp::AddEmps)
      .method("butter", &finalemp::butter)
      .method("finish", &finalemp::finish)
      .method("offactive", &finalemp::offactive)
      .method("ended", &finalemp::ended);
}
