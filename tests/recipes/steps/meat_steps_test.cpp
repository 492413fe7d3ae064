// The meat as the player sees and hears it, step by step, on the stage methods' own sounds: the
// bowl (its opening stage), then the pan's two stages. Sounds of the pour and stir animations
// belong to the scene and may come on top.
#include "recipes/steps/step_table.h"

namespace {

using namespace steptable;

// No mov on the approach; the pan's pours hold 2 s and grow their layer at once.
Table::PourStyle meatStyle(const char* layers, bool pan) {
  Table::PourStyle s;
  // This does more than drop the mov row: pour then adds a silence row, so a mov in the first 0.5
  // s fails the test.
  s.mov = false;
  // Names the stage's list that the pour number indexes, so with layer1 pour 2 checks
  // seq1:layer1[2].
  s.layers = layers;
  // With a 2 s hold the item is home at 1 + 2 + 1 = 4 s instead of 4.2 s. A growth delay of 0 also
  // turns the early check round: the layer must have grown by about 1.38 s, where a delayed one
  // must still be unchanged. Its full size is checked at 3.2 s, just after the hold ends at 3 s.
  if (pan) s.hold = 2.0, s.growthDelay = 0;
  return s;
}

void bowl(Table& t) {
  const Table::PourStyle style = meatStyle("layer3", false);
  // An empty loop name adds no loop rows at all, while an empty back sound adds silence rows. So
  // the milk is checked for staying quiet on its return, but nothing is said about its loop.
  t.pour({"AddBread", "seq3", "bread", 0, 25, 0.93f, 0.65f, "", "back"}, style)
      .pour({"AddMilk", "seq3", "milk", 1, -120, -2.3f, 0.65f, "", ""}, style)
      .pour({"AddBeef", "seq3", "beef", 2, 25, 0.93f, 0.65f, "", "back"}, style);
  // Numbers 3 and 4 are not used by pours; the eggs come between beef and coriander with their own
  // rows. Each egg has its own drop method, but both report through eggAdded, so calls 0 and 1 of
  // it mark the first and the second.
  t.at("first egg: the lock is set", {"AddEgg1"}, 0, lock(true))
      .pose("first egg: over the bowl after 1 s", {"AddEgg1"}, 1, "seq3:egg1", kAnyTurn, -2.14f, 0)
      .at("first egg in: the second is free 1.5 s later", {"eggAdded", "", 0}, 1.5, lock(false))
      .pose("second egg: over the bowl after 1 s", {"AddEgg"}, 1, "seq3:egg", kAnyTurn, -2.14f, 0)
      .at("second egg in: the coriander is free when it has slid in", {"eggAdded", "", 1}, 3, lock(false));
  t.pour({"AddCorni", "seq3", "coriander", 5, -25, -2.3f, 0.65f, "", "back"}, style)
      .pour({"AddWorce", "seq3", "worce", 6, 25, 0.93f, 0.65f, "", "back"}, style)
      .pour({"AddSauce", "seq3", "sauce", 7, -25, -2.3f, 0.65f, "", "back"}, style)
      .pour({"AddSalt", "seq3", "salt", 8, 120, 0.93f, 0.65f, "", ""}, style)
      .pour({"AddPepper", "seq3", "pepper", 9, 120, 0.93f, 0.65f, "", ""}, style, false);
}

void firstPan(Table& t) {
  const Table::PourStyle style = meatStyle("layer1", true);
  t.pour({"AddOil", "seq1", "oil", 0, -120, -2.9f, 1, "", ""}, style)
      .pour({"AddOnion", "seq1", "onion", 1, 25, 1.16f, 0.35f, "", ""}, style)
      .pour({"AddGinger", "seq1", "ginger", 2, 25, 1.16f, 0.35f, "", ""}, style, false);
  // The sum is the 4 s homecoming plus 3.5 s, so 7.5 s; the bowl's 4.2 s does not apply to the
  // pan's shorter hold.
  t.at("the spoon is free when it has slid in", {"AddGinger", "seq1"}, 4 + 2 + 1.5, lock(false))
      .at("stir: mov", {"OnMixing1", "seq1"}, 0, effect("mov"))
      .pose("stir: the spoon in the pan", {"OnMixing1", "seq1"}, 1, "seq1:spoon", kAnyTurn, -1.88f, 0.4f)
      .at("stir: done 6 s after the drop", {"OnMixing1", "seq1"}, 6, call("seq1completed"));
}

void secondPan(Table& t) {
  const Table::PourStyle style = meatStyle("layer2", true);
  // Method names are compared letter by letter with the trace, so AddKetucp must stay as it is
  // spelled here. AddOnion is also called on seq1, and the stage name keeps the two apart.
  t.pour({"AddKetucp", "seq2", "ketchup", 0, 120, 1.16f, 0.35f, "", ""}, style)
      .pour({"AddMasala", "seq2", "masala", 1, -25, -2.9f, 1, "", "back"}, style, false)
      .pour({"AddPaprika", "seq2", "paprika", 2, -120, -2.3f, 0.65f, "", ""}, style)
      .pour({"AddOnion", "seq2", "onion", 3, 120, 0.93f, 0.65f, "", ""}, style)
      .pour({"AddMustard", "seq2", "mustard", 4, 120, 0.93f, 0.65f, "", ""}, style)
      .pour({"AddGarlic", "seq2", "garlic", 5, -120, -2.3f, 0.65f, "", ""}, style, false);
  // Masala and garlic have no unlock row at 4 s; their releases are due at 5.5 s and 7.5 s.
  t.at("swap: the paprika is free when it has slid in", {"AddMasala", "seq2"}, 4 + 1.5, lock(false))
      .at("the spoon is free when it has slid in", {"AddGarlic", "seq2"}, 4 + 2 + 1.5, lock(false))
      .at("stir: mov", {"OnMixing2"}, 0, effect("mov"))
      .pose("stir: the spoon in the pan", {"OnMixing2"}, 1, "seq2:spoon", kAnyTurn, -1.88f, 0.4f)
      .at("stir: 7 s, done 10 s after the drop", {"OnMixing2"}, 10, call("seq2completed"));
}

TEST(MeatSteps, EveryStepLooksAndSoundsAsDesigned) {
  Table t;
  bowl(t);
  firstPan(t);
  secondPan(t);
  // Loads scene 5. The bowl is stage seq3 although it is played first, which does no harm here
  // because rows find their triggers by name.
  Playthrough run(5);
  run.play(t);
}

}  // namespace
