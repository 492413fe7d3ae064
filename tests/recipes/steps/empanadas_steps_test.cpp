// The empanadas as the player sees and hears them, step by step: filling, dough, shaping, frying.
#include "recipes/steps/step_table.h"

namespace {

using namespace steptable;

// Covers the whole first stage, seq1. Stage names matter in the triggers because AddOil, AddSalt
// and OnMixing1 are called on seq2 as well; without them the first call on either stage would
// match.
void filling(Table& t) {
  const Table::PourStyle style;
  // Pours 0 to 8 index both seq1:particles and seq1:layer3, so a changed number moves two checks
  // at once. Tomato and pepper pass false because the lock is not expected to clear when they are
  // home at 4.2 s: one waits for the swap, the other for the stove.
  t.pour({"AddOil", "seq1", "oil", 0, -120, -2.9f, 1, "pouring", "back2"}, style)
      .pour({"AddOnion", "seq1", "onion", 1, 25, 1.16f, 0.35f, "powder", "back"}, style)
      .pour({"AddVermi", "seq1", "verm", 2, 25, 1.16f, 0.35f, "powder", "back"}, style)
      .pour({"AddTomato", "seq1", "tomato", 3, -25, -2.3f, 0.65f, "powder", "back"}, style, false)
      .pour({"AddShrooms", "seq1", "mushroom", 4, -25, -2.3f, 0.65f, "powder", "back"}, style)
      .pour({"AddSauce", "seq1", "sauce", 5, 25, 1.16f, 0.35f, "salt", "back"}, style)
      .pour({"AddCorni", "seq1", "coriander", 6, -25, -2.3f, 0.65f, "powder", "back"}, style)
      .pour({"AddSalt", "seq1", "salt", 7, 120, 1.16f, 0.35f, "salt", "back2"}, style)
      .pour({"AddPepper", "seq1", "pepper", 8, 120, 1.16f, 0.35f, "salt", "back2"}, style, false);
  // Delays are written as sums from the 4.2 s homecoming: 5.7 s for the swap, 7.2 s for the stove
  // control. layer1Completed is looked up as a debug line and seq1completed as a call; both are
  // compared exactly, including upper and lower case.
  t.at("swap: the second group is free when the mushroom has slid in", {"AddTomato", "seq1"}, 4.2 + 1.5, lock(false))
      .at("the stove-on control arms 3 s after the pepper is home", {"AddPepper", "seq1"}, 4.2 + 3, call("activeindi"))
      .at("stove on: the burner's click", {"onbtnstove"}, 0, effect("gas1"))
      .at("stove on: the burner's hiss", {"onbtnstove"}, 0, loopOn("gasloop"))
      .at("stove on: the spoon is free", {"onbtnstove"}, 0, lock(false))
      .at("stir: mov", {"OnMixing1", "seq1"}, 0, effect("mov"))
      .pose("stir: the spoon in the pan", {"OnMixing1", "seq1"}, 1, "seq1:spoon", kAnyTurn, -1.88f, 0.4f)
      .at("stir: mix once", {"OnMixing1", "seq1"}, 1, effect("mix"))
      .quiet("stir: mix is no loop", {"OnMixing1", "seq1"}, 0, 6.5, loopOn("mix"))
      .at("stir: done when the spoon has left", {"OnMixing1", "seq1"}, 6.5, logLine("layer1Completed"))
      .at("stove off ends the stage", {"on_off", "seq1"}, 0, call("seq1completed"));
}

void dough(Table& t) {
  const Table::PourStyle style;
  // The numbers skip 2 because the butter does not follow the shared pour chain and has its own
  // rows below. The entry method and the item field are separate names: AddOil is the trigger
  // here, while seq2:water is the object whose pose is sampled.
  t.pour({"AddFlour", "seq2", "flour", 0, 125, 1.16f, 0.65f, "flour", ""}, style)
      .pour({"AddSalt", "seq2", "salt", 1, 120, 1.16f, 0.35f, "salt", "back2"}, style)
      .pour({"AddOil", "seq2", "water", 3, -120, -2, 1, "pouring", "back2"}, style, false);
  // The butter has no hold or return to check: it must be down at 2 s, and the lock clears at that
  // same moment. The liquid is the last pour, so its unlock row is left out above and placed here
  // at 5.7 s, when the spoon is in.
  t.at("butter: the lock is set", {"AddButter"}, 0, lock(true))
      .quiet("butter: no mov", {"AddButter"}, 0, 1, effect("mov"))
      .pose("butter: down in the bowl after 2 s", {"AddButter"}, 2, "seq2:butter2", kAnyTurn, -0.82f, -1.025f)
      .at("butter: in the bowl, the liquid is free", {"AddButter"}, 2, lock(false))
      .at("the spoon is free when it has slid in", {"AddOil", "seq2"}, 4.2 + 1.5, lock(false))
      .at("stir: mov", {"OnMixing1", "seq2"}, 0, effect("mov"))
      .pose("stir: the spoon in the bowl", {"OnMixing1", "seq2"}, 1, "seq2:spoon", kAnyTurn, -1.88f, 0.4f)
      .quiet("stir: mix is no one-shot", {"OnMixing1", "seq2"}, 0, 6.5, effect("mix"))
      .at("stir: mix loops from 2 s", {"OnMixing1", "seq2"}, 2, loopOn("mix"))
      .at("stir: mix stops at 4.5 s", {"OnMixing1", "seq2"}, 4.5, loopOff("mix"))
      .at("stir ends the stage", {"OnMixing1", "seq2"}, 6.5, call("seq2completed"));
}

void shaping(Table& t) {
  // The pin's loop spans 1 s to 4 s, but the ring is not free until 5 s, so the stop of the sound
  // and the release of the lock are checked as separate moments.
  t.at("rolling: mov", {"Flooring"}, 0, effect("mov"))
      .pose("rolling: the pin on the dough", {"Flooring"}, 1, "seq3:bailan", kAnyTurn, 0, -0.7f)
      .at("rolling: the pin's loop", {"Flooring"}, 1, loopOn("bailan"))
      .at("rolling: the loop stops as the pin lifts", {"Flooring"}, 4, loopOff("bailan"))
      .at("rolling: the ring is free", {"Flooring"}, 5, lock(false));
  // Both cuts call the same method, so only the call number tells them apart. The rows shared by
  // both are here; what happens to the lock afterwards differs and follows below.
  for (int k = 0; k < 2; ++k) {
    const Trigger cut{"Shape", "", k};
    t.at("cut: mov", cut, 0, effect("mov")).at("cut: the ring cuts", cut, 1.5, effect("doughcut"));
  }
  // After the first cut the lock clears at 3.5 s. The second cut must not do that, so its silent
  // window runs to 3.5 + kTol, about 3.518 s, to catch a release that comes a frame late. It opens
  // at 0.1 s, clear of the drop itself.
  t.at("first cut: the ring is free again", {"Shape", "", 0}, 3.5, lock(false))
      .quiet("second cut: the lock stays", {"Shape", "", 1}, 0.1, 3.5 + kTol, lock(false))
      .at("pick-up: the filling is free when it has slid in", {"RingDone"}, 2.27, lock(false))
      .at("filling: mov", {"AddMasala"}, 0, effect("mov"))
      .pose("filling: tipped over the dough", {"AddMasala"}, 1, "seq3:masala1", 25, 1.4f, -0.35f)
      .at("filling: powder once", {"AddMasala"}, 1, effect("powder"))
      .quiet("filling: powder is no loop", {"AddMasala"}, 0, 3.4, loopOn("powder"))
      .at("filling: back when home", {"AddMasala"}, 3.4, effect("back"))
      .at("fold ends the stage", {"ended", "seq3"}, 0.5, call("seq3completed"));
}

void frying(Table& t) {
  // The method butter and the loop clip butter are matched in different fields, so they do not
  // mix. The brush loop lasts 3.2 - 1 = 2.2 s. ended is also called on seq3, which is why the last
  // rows name seq4.
  t.at("empanadas: mov", {"AddEmps"}, 0, effect("mov"))
      .pose("empanadas: the plate tipped over the pan", {"AddEmps"}, 1, "seq4:emp1", 25, 1, 0.35f)
      .at("empanadas: they slide in", {"AddEmps"}, 1, effect("thingbread"))
      .at("empanadas: the brush is free", {"AddEmps"}, 3, lock(false))
      .at("brush: mov", {"butter"}, 0, effect("mov"))
      .at("brush: its loop", {"butter"}, 1, loopOn("butter"))
      .at("brush: the loop stops", {"butter"}, 3.2, loopOff("butter"))
      .at("stove on: the click", {"finish", "seq4"}, 0, effect("gas1"))
      .at("stove on: boiling", {"finish", "seq4"}, 0, loopOn("boiling"))
      .at("stove-off arms 3 s later", {"finish", "seq4"}, 3, call("offactive"))
      .at("stove off: cooked", {"ended", "seq4"}, 0, call("fryingdone"))
      .at("stove off: boiling stops", {"ended", "seq4"}, 0, loopOff("boiling"));
}

TEST(EmpanadasSteps, EveryStepLooksAndSoundsAsDesigned) {
  Table t;
  filling(t);
  dough(t);
  shaping(t);
  frying(t);
  // Loads scene 2. One playthrough serves all four stages, since every row is checked against the
  // same trace after the bot has finished.
  Playthrough run(2);
  run.play(t);
}

}  // namespace
