/*
 * Drives the cutting and frying stage through tween callbacks. The knife repeats OnCutting until
 * the strokes are used up, then cuttingDone swaps the board for the pan and the oil, the coated
 * pieces, the stove and the two servings follow in that order. The member cut counts the strokes,
 * while foroil and forfried tell the shared pour hooks which pour is running. Input is locked
 * during the animated steps, and the step that arms the next object releases it.
 */
#include "recipes/honeychilli/hepart1.h"

#include "core/GameManager.h"
#include "interaction/dragmain.h"
#include "interaction/knifedrag.h"
#include "platform/scene/parts/sprite.h"
#include "platform/time/tween_service.h"
#include "platform/scene/world.h"

namespace {
// pos1, xpos and egg are read at indices 0 to 2, so raising this number needs a further entry in
// each of them.
constexpr int32_t kStrokes = 3;

void setForUI(bool on) { GameManager::Instance().ForUI = on; }
}  // namespace

// No pour numbers, layers or branches here: the pour's own steps hang on the two flags.
hepart1::hepart1() { pourStyle.branches = false; }

// The knife gets its shape and hint only when its slide has ended, so it cannot be picked up on
// the way in.
void hepart1::part1Start() {
  tweens().moveX(knife, -3.2f, 1.5).onComplete(this, [this] {
    indication1.setActive(true);
    knife.setShapeEnabled(true);
  });
  GameManager::Instance().loading = 1;
}

// The knife touched the food: take it over, cut piece k, bring it home.
void hepart1::OnCutting() {
  // This copy keeps the index of the running stroke for the nested callbacks; cut itself moves on
  // only when the knife is home again.
  const int32_t k = cut;
  lock(true);
  // A tween still running on the knife would compete with the moves started below.
  tweens().kill(knife);
  playEffect(&SoundManager::mov);
  const rt::Vec3 home = homeOf(knife);
  if (auto* kd = knife.get<knifedrag>()) kd->drag = false;
  const rt::Vec3 start = nth(pos1, k);
  tweens().move(knife, start, 1.0).onComplete(this, [this, k, home, start] {
    playEffect(&SoundManager::cut);
    // The stroke runs down and slightly to the left: from a start x of 1.0 the knife ends at x
    // 0.56, y -1.9.
    tweens().move(knife, {start.x - 0.44f, -1.9f, 1}, 0.5).onComplete(this, [this, k, home] {
      // The cut piece slides aside while the knife is already on its way home; nothing waits for
      // the piece.
      tweens().moveX(nth(egg, k), nth(xpos, k), 0.5);
      tweens().move(knife, home, 1.0).onComplete(this, [this] {
        playEffect(&SoundManager::back2);
        cut += 1;
        // With three strokes, cut becomes 1 and 2 after the first two, which arms the knife again.
        // After the third it is 3, so the knife leaves for good.
        if (cut < kStrokes) {
          // The drop took the old shape; a fresh one over the knife's picture.
          const rt::Sprite* s = knife.sprite();
          // Half extents covering 90% of the picture: a sprite of 2 by 1 gives h = (0.9, 0.45), a
          // shape of 1.8 by 0.9. Without a sprite, or with zero width, a 1 by 1 picture is
          // assumed, so the knife still gets a usable shape.
          const rt::Vec2 h = (s && s->size.x > 0 ? s->size : rt::Vec2{1, 1}) * 0.45f;
          knife.addPolygonShape({{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
          indication1.setActive(true);
          lock(false);
          return;
        }
        // The lock taken at the start of the last stroke stays set through this exit, until
        // cuttingDone has brought in the oil.
        tweens().moveX(knife, -12, 2.0).onComplete(this, [this] {
          img.setActive(true);
          setForUI(false);
          invoke("cuttingDone", 1.0);
        });
      });
    });
  });
}

// Under the overlay the board gives way to the pan; the oil and the coated pieces come in.
void hepart1::cuttingDone() {
  knife.removeComponent<dragmain>();
  board.setActive(false);
  // Both hints are reused from here on: indication1 moves to the oil's side, indication2 to that
  // of the plate with the pieces.
  indication1.setPosition({-4.25f, 2, 0});
  indication2.setPosition({3.4f, 0, 0});
  after(knife, 1.0, [this] {
    img.setActive(false);
    setForUI(false);
    slideIn(oil, indication1, {eggplate});
    stove.setActive(true);
    lock(false);
  });
}

void hepart1::AddOil() {
  // Must be set before entry, since the pour hooks below read it to pick the oil's steps.
  foroil = true;
  entry({.pour = {.obj = oil, .rot1 = {0, 0, -120}, .pos1 = {-1.9f, 0.85f, 0}},
         .loop = &SoundManager::pouring});
}

// Ends the stage through the bowl instead of the serving plate; nothing in the scene arms it.
void hepart1::AddFried() {
  // Selects the other half of the three hooks. On this path settleFlags reports "seq1completed",
  // which onfried2 does on the usual one.
  forfried = true;
  entry({.pour = {.obj = bowl, .rot1 = {0, 0, -25}, .pos1 = {1.73f, -0.29f, 0}},
         .loop = &SoundManager::bowlpour, .timerFirst = true});
}

void hepart1::pourFlags(const PourChain&) {
  if (foroil) {
    partioil.playParticles();
    oil_layer.setAnimatorEnabled(true);
    // With its delay the scaling ends 2.6 s after the pour began.
    tweens().scale(oil_bowl, 0.98f, 2.2).delay(0.4);
  }
  if (forfried) {
    for (rt::Obj o : {friedeggbowl, bowl, friedegg}) o.setAnimatorEnabled(true);
    partiegg.playParticles();
  }
}

// Undoes what pourFlags switched on. The flags are left set because settleFlags still has to test
// them.
void hepart1::returnFlags(const PourChain&) {
  if (foroil) {
    oil_layer.setAnimatorEnabled(false);
    partioil.stopParticles();
    partioil.setActive(false);
  }
  if (forfried) {
    colide.setActive(false);
    for (rt::Obj o : {bowl, friedeggbowl, friedegg}) o.setAnimatorEnabled(false);
    partiegg.stopParticles();
    partiegg.setActive(false);
  }
}

// Arms the plate of pieces after the oil. Clearing foroil keeps a later pour from running the
// oil's steps again. The back sound is played here because this class overrides settleSound with
// an empty body.
void hepart1::settleFlags(const PourChain&) {
  if (foroil) {
    eggplate.setShapeEnabled(true);
    oil_layer.setSpriteLayer("Default");
    indication2.setActive(true);
    foroil = false;
    lock(false);
    playEffect(&SoundManager::back);
  }
  if (forfried) {
    report("seq1completed");
    tweens().moveX(bowl, -15, 2.0);
    tweens().moveX(friedeggPlate, 15, 2.0);
  }
}

// The plate of coated pieces tips into the pan, then leaves with the oil.
void hepart1::AddEggs() {
  // eggp plays the slide off the plate and then gives way to eggbowl, the pieces lying in the pan.
  // The plate and the oil leave in tweens of equal length, so the oil's callback alone is enough
  // to know that both are gone before the stove is armed and the lock released.
  tipChain({.obj = eggplate, .pos = {1.16f, 0.35f, 0},
            .arrived = [this] {
              eggp.setAnimatorEnabled(true);
              playEffect(&SoundManager::powder);
            },
            .tipped = [this] {
              eggp.setAnimatorEnabled(false);
              eggp.setActive(false);
              eggbowl.setActive(true);
            },
            .home = [this] {
              tweens().moveX(eggplate, 12, 1.0);
              tweens().moveX(oil, -12, 1.0).onComplete(this, [this] {
                colide.setActive(true);
                btnon.setShapeEnabled(true);
                indibtn.setActive(true);
                lock(false);
              });
            }});
}

// Lights the stove, starts the frying clips and after 3 s has offactive offer the control again.
// The delayed call goes by name, so "offactive" must stay registered in describe.
void hepart1::onbtnstove() {
  stoveOn(fire);
  lock(false);
  pan.setAnimatorEnabled(true);
  // What lies in the pan fries only now; the scene's clips turn it from coated to golden.
  for (rt::Obj o : {eggbowl, fried1, fried2}) o.setAnimatorEnabled(true);
  invoke("offactive", 3.0);
}

void hepart1::offactive() { armControl(indibtn, stove); }

// The flame goes out (the control stopped the burner) and the serving plate comes in.
void hepart1::on_off() {
  // The first piece becomes usable only after the plate has stopped at x 3.8; fried2 has to wait
  // until fried1 has been served.
  fire.setActive(false);
  pan.setAnimatorEnabled(false);
  tweens().moveX(friedeggPlate, 3.8f, 1.5).onComplete(this, [this] {
    fried1.setShapeEnabled(true);
    indifri1.setActive(true);
  });
}

// Takes the piece out of the player's hands before moving it: the drag component goes first, then
// the lock is set. On arrival the travelling piece is swapped for the picture already placed on
// the plate. The lock is not released here, so the callback passed as `then` has to do it, as both
// callers do.
void hepart1::serve(rt::Obj piece, rt::Obj hint, rt::Obj served, rt::Vec3 place, std::function<void()> then) {
  piece.removeComponent<dragmain>();
  lock(true);
  hint.setActive(false);
  // The callback is moved into the lambda because the tween finishes long after serve has
  // returned.
  tweens().moveLocal(piece, place, 1.0).onComplete(this, [piece, served, then = std::move(then)] {
    playEffect(&SoundManager::doughcut);
    served.setActive(true);
    piece.setActive(false);
    then();
  });
}

// The two servings differ in x only, -5.4 and -4.44, which puts them 0.96 apart on the plate. This
// one arms the second piece, so the order is fixed.
void hepart1::onfried1() {
  serve(fried1, indifri1, fri1, {-5.4f, -0.4f, 0}, [this] {
    fried2.setShapeEnabled(true);
    indifri2.setActive(true);
    lock(false);
  });
}

// Serving the second piece ends the stage. The plate starts sliding 10 units to the right, from
// 3.8 to 13.8, and the report goes out without waiting for it.
void hepart1::onfried2() {
  serve(fried2, indifri2, fri2, {-4.44f, -0.4f, 0}, [this] {
    lock(false);
    img.setActive(true);
    stove.setActive(false);
    tweens().moveX(friedeggPlate, 13.8f, 1.5);
    report("seq1completed");
  });
}

// The table itself lists the inherited hints and indisound, and does not call describeStage.
// Methods started by name, cuttingDone and offactive, depend on their entries here.
void hepart1::describe(rt::TypeBuilder<hepart1>& b) {
  b.field("partioil", &hepart1::partioil, rt::Needs::Particles)
      .field("partiegg", &hepart1::partiegg, rt::Needs::Particles)
      .field("pos1", &hepart1::pos1)
      .field("xpos", &hepart1::xpos)
      .field("egg", &hepart1::egg)
      .field("knife", &hepart1::knife, rt::Needs::Sprite)
      .field("board", &hepart1::board)
      .field("bowl", &hepart1::bowl, rt::Needs::Animator)
      .field("img", &hepart1::img)
      .field("oil", &hepart1::oil, rt::Needs::Animator)
      .field("oil_layer", &hepart1::oil_layer, rt::Needs::Animator)
      .field("oil_bowl", &hepart1::oil_bowl)
      .field("eggplate", &hepart1::eggplate, rt::Needs::Shape)
      .field("eggbowl", &hepart1::eggbowl)
      .field("eggp", &hepart1::eggp, rt::Needs::Animator)
      .field("friedeggPlate", &hepart1::friedeggPlate)
      .field("friedegg", &hepart1::friedegg, rt::Needs::Animator)
      .field("friedeggbowl", &hepart1::friedeggbowl, rt::Needs::Animator)
      .field("cut", &hepart1::cut)
      .field("foroil", &hepart1::foroil)
      .field("forfried", &hepart1::forfried)
      .field("indication1", &hepart1::indication1)
      .field("indication2", &hepart1::indication2)
      .field("colide", &hepart1::colide)
      .field("indisound", &hepart1::indisound)
      .field("stove", &hepart1::stove, rt::Needs::Shape)
      .field("indibtn", &hepart1::indibtn)
      .field("btnon", &hepart1::btnon, rt::Needs::Shape)
      .field("fire", &hepart1::fire)
      .field("pan", &hepart1::pan, rt::Needs::Animator)
      .field("fried1", &hepart1::fried1, rt::Needs::Shape)
      .field("fried2", &hepart1::fried2, rt::Needs::Shape)
      .field("indifri1", &hepart1::indifri1)
      .field("indifri2", &hepart1::indifri2)
      .field("fri1", &hepart1::fri1)
      .field("fri2", &hepart1::fri2)
      .method("part1Start", &hepart1::part1Start)
      .method("OnCutting", &hepart1::OnCutting)
      .method("cuttingDone", &hepart1::cuttingDone)
      .method("AddOil", &hepart1::AddOil)
      .method("AddEggs", &hepart1::AddEggs)
      .method("onbtnstove", &hepart1::onbtnstove)
      .method("offactive", &hepart1::offactive)
      .method("on_off", &hepart1::on_off)
      .method("onfried1", &hepart1::onfried1)
      .method("onfried2", &hepart1::onfried2)
      .method("AddFried", &hepart1::AddFried);
}
