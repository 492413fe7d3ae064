/*
 * Runs the pan stage as a chain of steps, each one arming what the next needs. The stove leads to
 * the pan, the pan to the oil, and the oil pour, through the StageBase hooks, to the ladle.
 * AddMixture then runs once per scoop, with sp choosing the row of kScoops, until the last scoop
 * arms the mixture for the flip. Flip and AddRoll swap one object for another and end by reporting
 * seq2Completed. Input is locked while pieces travel, and the tween callbacks unlock it.
 */
#include "recipes/eggroll/eggPart2.h"

#include "interaction/dragmain.h"
#include "interaction/knifedrag.h"
#include "platform/scene/parts/shape.h"
#include "platform/time/tween_service.h"
#include "platform/scene/world.h"

namespace {
// Local to the ladle's parent (the bowl): over the pan on the stove.
constexpr rt::Vec3 kOverPan{-3.42f, 0.6f, 0};

// What each scoop leaves in the pan and in the bowl.
struct Scoop {
  float pan, bowl;
};
// Target scales, not increments: the second scoop brings the pan to 0.66 and the bowl to 0.33, and
// the third empties the bowl with 0.
constexpr Scoop kScoops[] = {{0.33f, 0.66f}, {0.66f, 0.33f}, {0.98f, 0.0f}};
// Taken from the table, so a new row adds a scoop: the index guard and the end test in AddMixture
// both use it.
constexpr int32_t kScoopCount = static_cast<int32_t>(std::size(kScoops));

// Gives a polygon's own points, or the four corners of the box around any other kind. Size {2, 1}
// with offset {0.5, 0} gives x from -0.5 to 1.5 and y from -0.5 to 0.5. A null shape gives an
// empty outline.
std::vector<rt::Vec2> outlineOf(const rt::Shape* s) {
  if (!s) return {};
  if (s->kind == rt::Shape::Kind::Polygon) return s->points;
  const rt::Vec2 h{s->size.x / 2, s->size.y / 2}, o = s->offset;
  return {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
}
}  // namespace

void eggPart2::part2Start() {
  // The drop trigger takes the ladle's shape on every scoop; keep its outline to give it back.
  ladleOutline_ = outlineOf(spoon.shape());
  btnOn.setShapeEnabled(true);
  indi.setActive(true);
  mix2.setActive(true);
}

// Stove on; nothing turns it off in this stage but the flip.
void eggPart2::finish() {
  fire.setActive(true);
  lock(false);
  playEffect(&SoundManager::gas1);
  playLoop2(&SoundManager::gasloop);
  pan.setShapeEnabled(true);
  indication2.setActive(true);
  indication1.setPosition({-4.15f, 2, 0});
}

void eggPart2::OnPan() {
  lock(true);
  // A tween still running on the pan would compete with the move to the stove.
  tweens().kill(pan);
  tweens().move(pan, panStove.position(), 1.0).onComplete(this, [this] {
    // The move ended at panStove's own position, so hiding the pan and showing panStove swaps them
    // without a jump.
    pan.removeComponent<dragmain>();
    pan.setActive(false);
    for (rt::Obj o : {panStove, bowl, spoon}) o.setActive(true);
    objectMove(oil, indication1, true);
    // Input stays locked until the bowl has arrived, since the ladle's targets are local to it.
    tweens().moveX(bowl, 3.4f, 1.5).onComplete(this, [] { lock(false); });
  });
}

// ---- the oil: the short pour chain ---------------------------------------------------

void eggPart2::AddOil() {
  oil_layer.setSpriteLayer("Default");
  onAdding({.obj = oil, .rot1 = {0, 0, -120}, .pos1 = {-2.9f, 1, 0}, .obj2 = spoon, .indi = indication2});
  after(indisound, 1.0, [] { playLoop(&SoundManager::pouring); });
}

void eggPart2::pourFlags(const PourChain&) {
  oil_layer.setAnimatorEnabled(true);
  oilparti.playParticles();
  // The oil in the pan starts to spread 0.4 after the pour begins and takes 2.2 to reach its size.
  tweens().scale(oilpan, 0.98f, 2.2).delay(0.4);
}

void eggPart2::returnFlags(const PourChain&) {
  oil_layer.setAnimatorEnabled(false);
  // The pour's loop stops on the loop channel; the burner starts over on the second one.
  playLoop2(&SoundManager::gasloop);
  oilparti.stopParticles();
  oilparti.setActive(false);
}

// The short chain counts no pours: its one settle arms the ladle.
void eggPart2::finishBranch(const PourChain&) {
  spoon.setActive(true);
  spoon.setShapeEnabled(true);
  indication2.setActive(true);
  lock(false);
}

// ---- the scoops ----------------------------------------------------------------------

void eggPart2::AddMixture() {
  lock(true);
  auto* ladle = spoon.get<knifedrag>();
  if (ladle) {
    ladle->x += 1;
    ladle->drag = false;
  }
  spoonmix.setAnimatorEnabled(false);
  tweens().kill(spoon);
  // Read before the tween moves the ladle, and captured by value because the callbacks outlive
  // this call. Without a knifedrag the ladle returns to where it stood when the step began.
  const rt::Vec3 home = ladle ? ladle->pos2 : spoon.localPosition();
  tweens().moveLocal(spoon, kOverPan, 1.0).onComplete(this, [this, home] {
    spoon.addPolygonShape(ladleOutline_);
    tweens().scale(spoonmix, 0, 0.1).onComplete(this, [this] { spoonmix.setActive(false); });
    // Keeps the index inside the table. With three rows, sp goes 0, 1, 2 and reaches 3 on the last
    // pour, which selects the ending below.
    if (sp >= 0 && sp < kScoopCount) {
      tweens().scale(mix1, kScoops[sp].pan, 0.5);
      tweens().scale(mix2, kScoops[sp].bowl, 0.5);
      sp += 1;
    }
    // Off for the trip home. Just the branch with scoops left enables it again, so the ladle is
    // not armed after the last one.
    spoon.setShapeEnabled(false);
    if (sp >= kScoopCount) {
      // The last scoop: the egg cooks, the bowl and the oil leave, the pan waits for the flip.
      playLoop(&SoundManager::boiling);
      debugLine("ended");
      tweens().moveLocal(spoon, home, 1.0).onComplete(this, [this] {
        tweens().moveX(oil, -14, 2.0);
        tweens().moveX(bowl, 14, 2.0).onComplete(this, [this] {
          oilpan.setActive(false);
          lock(false);
          mix1.setShapeEnabled(true);
          indication.setActive(true);
          tweens().moveX(plate, 3.8f, 1.0);
        });
      });
      return;
    }
    playEffect(&SoundManager::fall);
    after(pan, 1.0, [this, home] {
      tweens().moveLocal(spoon, home, 1.0).onComplete(this, [this] {
        spoonmix.resetAnimator();
        lock(false);
        oilpan.setActive(true);
        spoon.setShapeEnabled(true);
        indication2.setActive(true);
      });
    });
  });
}

// ---- the flip and the roll -----------------------------------------------------------

void eggPart2::Flip() {
  mix1.setActive(false);
  flipon.setActive(true);
  // Invoked by name, so this string must match the name registered in describe.
  invoke("FlipActive", 0.5);
}

void eggPart2::FlipActive() {
  flipon.setShapeEnabled(true);
  indication.setActive(true);
  fire.setActive(false);
  // Two channels are running: the boiling loop from the last scoop, and the burner on the second
  // one.
  stopLoop();
  stopLoop2();
}

void eggPart2::AddRoll() {
  lock(true);
  tweens().kill(flipon);
  oil_layer.setSpriteLayer("Default");
  tweens().move(flipon, {3.75f, -1.4f, 0}, 0.5).onComplete(this, [this] {
    flipon.setActive(false);
    fliplate.setActive(true);
    // Reported last, when fliplate has already replaced the moving roll.
    report("seq2Completed");
  });
}

void eggPart2::describe(rt::TypeBuilder<eggPart2>& b) {
  // describeStage is not called here, so the inherited spoon, hints and indisound are listed one
  // by one. sp and ladleOutline_ are run state and stay out.
  b.field("fire", &eggPart2::fire)
      .field("oilparti", &eggPart2::oilparti, rt::Needs::Particles)
      .field("pan", &eggPart2::pan, rt::Needs::Shape)
      .field("bowl", &eggPart2::bowl)
      .field("panStove", &eggPart2::panStove)
      .field("spoon", &eggPart2::spoon, rt::Needs::Shape)
      .field("spoonmix", &eggPart2::spoonmix, rt::Needs::Animator)
      .field("mix1", &eggPart2::mix1, rt::Needs::Shape)
      .field("oil", &eggPart2::oil, rt::Needs::Animator)
      .field("oil_layer", &eggPart2::oil_layer, rt::Needs::Animator)
      .field("oilpan", &eggPart2::oilpan)
      .field("mix2", &eggPart2::mix2)
      .field("plate", &eggPart2::plate)
      .field("flipon", &eggPart2::flipon, rt::Needs::Shape)
      .field("fliplate", &eggPart2::fliplate)
      .field("indication1", &eggPart2::indication1)
      .field("indication2", &eggPart2::indication2)
      .field("indi", &eggPart2::indi)
      .field("btnOn", &eggPart2::btnOn, rt::Needs::Shape)
      .field("indication", &eggPart2::indication)
      .field("indisound", &eggPart2::indisound)
      .method("part2Start", &eggPart2::part2Start)
      .method("finish", &eggPart2::finish)
      .method("OnPan", &eggPart2::OnPan)
      .method("AddOil", &eggPart2::AddOil)
      .method("AddMixture", &eggPart2::AddMixture)
      .method("Flip", &eggPart2::Flip)
      .method("FlipActive", &eggPart2::FlipActive)
      .method("AddRoll", &eggPart2::AddRoll);
}
