// The honey chilli as the player sees and hears it, step by step: cutting and frying, then the
// sauce.
#include "recipes/steps/step_table.h"

namespace {

using namespace steptable;

void cuttingAndFrying(Table& t) {
  // After the first two strokes the lock clears as the knife comes home at 2.5 s. The third has no
  // such row, because the board is put away first.
  for (int k = 0; k < 3; ++k) {
    const Trigger stroke{"OnCutting", "", k};
    t.at("stroke: the lock is set", stroke, 0, lock(true))
        .at("stroke: mov", stroke, 0, effect("mov"))
        .at("stroke: the knife cuts", stroke, 1, effect("cut"))
        .at("stroke: back2 when home", stroke, 2.5, effect("back2"));
    if (k < 2) t.at("stroke: the knife is free again", stroke, 2.5, lock(false));
  }
  // Two separate releases are wanted, at 6.5 s and 8 s. One event cannot satisfy both rows, since
  // each accepts a gap of only about 0.018 s.
  t.at("third stroke: the board goes under the overlay", {"OnCutting", "", 2}, 5.5, call("cuttingDone"))
      .at("third stroke: the overlay lifts", {"OnCutting", "", 2}, 6.5, lock(false))
      .at("third stroke: the oil is free when it has slid in", {"OnCutting", "", 2}, 8, lock(false));
  // The short chain: its own effect and oil film instead of the pour arrays.
  Table::PourStyle oil;
  // Both names are fields on the stage, read only because the pour below has number -1; with a
  // number of 0 or more, pour would use the particles and layer lists instead.
  oil.fx = "partioil";
  oil.layer = "oil_bowl";
  t.pour({"AddOil", "seq1", "oil", -1, -120, -1.9f, 0.85f, "pouring", "back"}, oil);
  // The plate is checked row by row because it does not keep the pour chain's times: its lock
  // clears at 4 s, not 4.2 s. Its turn must be within 0.5 degrees of 25 and its place within 0.03
  // units. The indifri1 row needs a recorded switch to active, so an object that was already on
  // would not satisfy it.
  t.at("egg plate: the lock is set", {"AddEggs"}, 0, lock(true))
      .quiet("egg plate: no mov", {"AddEggs"}, 0, 1, effect("mov"))
      .pose("egg plate: tipped over the pan", {"AddEggs"}, 1, "seq1:eggplate", 25, 1.16f, 0.35f)
      .at("egg plate: powder", {"AddEggs"}, 1, effect("powder"))
      .at("egg plate: the stove is free when the oil has left", {"AddEggs"}, 4, lock(false))
      .at("stove on: the click", {"onbtnstove", "seq1"}, 0, effect("gas1"))
      .at("stove on: the hiss", {"onbtnstove", "seq1"}, 0, loopOn("gasloop"))
      .at("stove on: stove-off arms 3 s later", {"onbtnstove", "seq1"}, 3, call("offactive"))
      .at("stove off: the first piece's hint when the plate is in", {"on_off", "seq1"}, 1.5, shown("seq1:indifri1", true));
  // The pieces have a method each, so the loop runs over method names and takes the first call of
  // each instead of counting calls of one method.
  for (const char* piece : {"onfried1", "onfried2"})
    t.at("serving: the lock is set", {piece}, 0, lock(true))
        .at("serving: on the plate after 1 s", {piece}, 1, effect("doughcut"))
        .at("serving: free again", {piece}, 1, lock(false));
  // Falls on the same instant as the second piece's sound and unlock, 1 s after its drop.
  t.at("the second piece served ends the stage", {"onfried2"}, 1, call("seq1completed"));
}

void sauce(Table& t) {
  const Table::PourStyle style;
  // AddChilli and AddChillis are different triggers, told apart by exact comparison, and their
  // items are the fields chilli and sauce. Ginger and soya pass false: the swap delays one
  // release, and the stove holds back the other.
  t.pour({"AddOil", "seq2", "oil", 0, -120, -2.9f, 1, "pouring", "back2"}, style)
      .pour({"AddChilli", "seq2", "chilli", 1, -25, -2.3f, 0.65f, "powder", "back"}, style)
      .pour({"AddGarlic", "seq2", "garlic", 2, 25, 1.16f, 0.35f, "powder", "back"}, style)
      .pour({"AddGinger", "seq2", "ginger", 3, 25, 1.16f, 0.35f, "powder", "back"}, style, false)
      .pour({"AddOnion", "seq2", "onion", 4, 25, 1.16f, 0.35f, "powder", "back"}, style)
      .pour({"AddChillis", "seq2", "sauce", 5, -25, -2.3f, 0.65f, "salt", "back"}, style)
      .pour({"AddHoney", "seq2", "honey", 6, 25, 1.16f, 0.35f, "salt", "back"}, style)
      .pour({"AddLemon", "seq2", "lemon", 7, -25, -2.3f, 0.65f, "salt", "back"}, style)
      .pour({"AddSoya", "seq2", "soya", 8, 25, 1.16f, 0.35f, "salt", "back"}, style, false);
  // After the soya the lock must stay set up to 4.2 + 3.5 = 7.7 s, the very moment the stove's
  // hint appears; lighting the stove then clears it. The same indistove is expected again 5.5 s
  // into the stir, and the two showings are told apart by time, as the event nearest to each delay
  // is taken.
  t.at("swap: the onion is free when it has slid in", {"AddGinger", "seq2"}, 4.2 + 1.5, lock(false))
      .quiet("finish: the lock stays until the stove is lit", {"AddSoya", "seq2"}, 0.1, 4.2 + 3.5, lock(false))
      .at("finish: the stove's hint 1.5 s after the lemon has left", {"AddSoya", "seq2"}, 4.2 + 2 + 1.5,
          shown("seq2:indistove", true))
      .at("stove on: the click", {"onbtnstove", "seq2"}, 0, effect("gas1"))
      .at("stove on: the hiss", {"onbtnstove", "seq2"}, 0, loopOn("gasloop"))
      .at("stove on: the spoon is free", {"onbtnstove", "seq2"}, 0, lock(false))
      .at("stir: mov", {"OnMixing1", "seq2"}, 0, effect("mov"))
      .pose("stir: the spoon in the pan", {"OnMixing1", "seq2"}, 1, "seq2:spoon", kAnyTurn, -1.88f, 0.4f)
      .at("stir: mix once", {"OnMixing1", "seq2"}, 1, effect("mix"))
      .quiet("stir: mix is no loop", {"OnMixing1", "seq2"}, 0, 5.5, loopOn("mix"))
      .at("stir: the stove-off hint when the spoon is home", {"OnMixing1", "seq2"}, 5.5, shown("seq2:indistove", true))
      .at("stove off: the plate is free when the spoon has left", {"ended", "seq2"}, 1, lock(false))
      .at("plate: mov", {"AddfryEggs"}, 0, effect("mov"))
      .pose("plate: tipped over the pan", {"AddfryEggs"}, 1, "seq2:plate", 25, 1.16f, 0.35f)
      .at("plate: powder", {"AddfryEggs"}, 1, effect("powder"))
      .at("plate: the spring onions are free", {"AddfryEggs"}, 3.5, lock(false));
  // The spring onions pour as number 9 without an entry's timer: their loop starts at the pose.
  t.pour({"AddOnionspring", "seq2", "springOnions", 9, 25, 1.16f, 0.35f, "powder", ""}, style, false);
  // 4.2 s is when the item is home (1 s approach, 2.2 s hold, 1 s return), so the stage ends then.
  // That is also why the pour above has no unlock row.
  t.at("spring onions end the stage", {"AddOnionspring"}, 4.2, call("seq2completed"));
}

TEST(HoneyChilliSteps, EveryStepLooksAndSoundsAsDesigned) {
  Table t;
  cuttingAndFrying(t);
  sauce(t);
  // Loads scene 3. Rows for sounds and calls are read from the trace, poses and layer growth from
  // the samples taken each frame, and both are checked once play has ended.
  Playthrough run(3);
  run.play(t);
}

}  // namespace
