// The egg roll as the player sees and hears it, step by step: the mixture in the bowl, then the
// pan, the flip and the roll.
#include "recipes/steps/step_table.h"

namespace {

using namespace steptable;

// Only adds rows; nothing is played yet. Each row is timed from its own trigger, so row order sets
// no more than the order in which failures are reported.
void mixture(Table& t) {
  // k picks the k-th call on the trace, counted from 0. The receiver is left empty, so calls count
  // together whichever object gets them.
  for (int k = 0; k < 4; ++k) {
    t.at("egg: the lock is set", {"EggStart", "", k}, 0, lock(true))
        .at("egg: it cracks over the bowl", {"EggStart", "", k}, 0.5, effect("eggcrack"))
        .at("egg: back2 as the yolk falls", {"animend", "", k}, 0.4, effect("back2"));
    if (k < 3) t.at("egg: the next egg is free when the yolk is in", {"eggAdded", "", k}, 0.5, lock(false));
  }
  // The loop and the one-shot share the clip name mix but differ in channel, so the loop at 1 s
  // does not trip the silence row. kAnyTurn is NaN, which makes the pose check skip the angle and
  // compare the position alone.
  t.at("first stir: mov", {"OnMixing1", "seq1"}, 0, effect("mov"))
      .pose("first stir: the spoon in the bowl", {"OnMixing1", "seq1"}, 1, "seq1:spoon", kAnyTurn, -0.88f, 0)
      .at("first stir: mix loops", {"OnMixing1", "seq1"}, 1, loopOn("mix"))
      .at("first stir: mix stops", {"OnMixing1", "seq1"}, 4.5, loopOff("mix"))
      .quiet("first stir: mix is no one-shot", {"OnMixing1", "seq1"}, 0, 6.5, effect("mix"))
      .at("first stir: the lock is cleared as the first group comes", {"OnMixing1", "seq1"}, 6.5, lock(false));
  const Table::PourStyle style;
  // The number picks the entry in the stage's lists: capsicum checks seq1:particles[0] and
  // seq1:layer3[0]. With the default style the loop stops at 1 + 2.2 = 3.2 s and the item is home
  // at 4.2 s. A closing false leaves out the unlock row at 4.2 s, here for garlic and flakes.
  t.pour({"AddCap", "seq1", "capsicum", 0, 25, 1.16f, 0.35f, "powder", "back"}, style)
      .pour({"AddChilli", "seq1", "chili", 1, -25, -1.83f, 0.35f, "powder", "back"}, style)
      .pour({"AddOnion", "seq1", "onion", 2, 25, 1.16f, 0.35f, "powder", "back"}, style)
      .pour({"AddGarlic", "seq1", "garlic", 3, -25, -1.83f, 0.35f, "powder", "back"}, style, false)
      .pour({"AddSalt", "seq1", "salt", 4, 120, 1.16f, 0.35f, "salt", "back2"}, style)
      .pour({"AddPepper", "seq1", "pepper", 5, 120, 1.16f, 0.35f, "salt", "back2"}, style)
      .pour({"AddHerb", "seq1", "herb", 6, -125, -1.83f, 0.35f, "salt", "back2"}, style)
      .pour({"AddFlake", "seq1", "flakes", 7, -125, -1.83f, 0.35f, "salt", "back2"}, style, false);
  // These replace the two unlock rows left out above: 5.7 s after the garlic's drop and 7.7 s
  // after the flakes'. A row passes when the nearest matching event lies within kTol, about 0.018
  // s.
  t.at("swap: the salt is free when it has slid in", {"AddGarlic", "seq1"}, 4.2 + 1.5, lock(false))
      .at("finish: the second spoon is free when it has slid in", {"AddFlake", "seq1"}, 4.2 + 2 + 1.5, lock(false))
      .at("second stir: mov", {"mix2"}, 0, effect("mov"))
      .pose("second stir: the spoon in the bowl", {"mix2"}, 1, "seq1:spoon2", kAnyTurn, -0.88f, 0)
      .at("second stir: mix loops", {"mix2"}, 1, loopOn("mix"))
      .at("second stir: mix stops", {"mix2"}, 4, loopOff("mix"))
      .at("second stir ends the stage", {"mix2"}, 6, call("seq1Completed"))
      .at("second stir: the lock is cleared at the end", {"mix2"}, 6, lock(false));
}

void pan(Table& t) {
  // The hiss is expected on loop2 and boiling on the default loop channel, so each stop row must
  // name the channel its start row used.
  t.at("stove on: the click", {"finish", "seq2"}, 0, effect("gas1"))
      .at("stove on: the hiss on the second loop", {"finish", "seq2"}, 0, loopOn("gasloop", "loop2"))
      .at("stove on: the pan is free", {"finish", "seq2"}, 0, lock(false))
      .quiet("pan: no mov", {"OnPan"}, 0, 1, effect("mov"))
      .at("pan: the oil is free when the bowl has come", {"OnPan"}, 2.5, lock(false));
  // The short chain: its own effect and oil film, no back sound.
  Table::PourStyle oil;
  oil.fx = "oilparti";
  oil.layer = "oilpan";
  // Number -1 makes pour read the effect and layer from the style, as single object fields
  // (seq2:oilparti, seq2:oilpan) instead of list entries. The empty back sound turns into two
  // silence rows, for back and back2.
  t.pour({"AddOil", "seq2", "oil", -1, -120, -2.9f, 1, "pouring", ""}, oil);
  // 3.2 s is the end of the hold (1 + 2.2), the same instant at which the pouring loop must stop
  // on its own channel.
  t.at("oil: the hiss starts again at the return", {"AddOil", "seq2"}, 3.2, loopOn("gasloop", "loop2"));
  for (int k = 0; k < 3; ++k) {
    const Trigger scoop{"AddMixture", "", k};
    t.at("scoop: the lock is set", scoop, 0, lock(true));
    // The last scoop differs, so its rows stand apart below: no fall, boiling instead, and the
    // lock cleared at 4 s, not 3 s.
    if (k < 2)
      t.at("scoop: the mixture falls", scoop, 1, effect("fall")).at("scoop: the spoon is free", scoop, 3, lock(false));
  }
  t.quiet("third scoop: no fall", {"AddMixture", "", 2}, 0, 2, effect("fall"))
      .at("third scoop: boiling", {"AddMixture", "", 2}, 1, loopOn("boiling"))
      .at("third scoop: the pan is free when the bowl has left", {"AddMixture", "", 2}, 4, lock(false))
      .at("flip: the egg is free 0.5 s later", {"Flip"}, 0.5, call("FlipActive"))
      .at("flip: the flipped egg's hint", {"FlipActive"}, 0, shown("seq2:indication", true))
      .at("flip: boiling stops", {"FlipActive"}, 0, loopOff("boiling"))
      .at("flip: the hiss stops", {"FlipActive"}, 0, loopOff("gasloop", "loop2"))
      .pose("roll: on the plate after 0.5 s", {"AddRoll"}, 0.5, "seq2:flipon", kAnyTurn, 3.75f, -1.4f)
      .at("roll ends the stage", {"AddRoll"}, 0.5, call("seq2Completed"));
}

TEST(EggRollSteps, EveryStepLooksAndSoundsAsDesigned) {
  Table t;
  mixture(t);
  pan(t);
  // The number is the scene to load. play takes the objects it samples from the table, so every
  // row must be added before it runs.
  Playthrough run(4);
  run.play(t);
}

}  // namespace
