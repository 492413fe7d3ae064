// The meat as the player sees and hears it, step by step, on the stage methods' own sounds: the
// bowl (its opening stage), then the pan's two stages. Sounds of the pour and stir animations
// belong to the scene and may come on top.
#include "recipes/steps/step_table.h"

namespace {

using namespace steptable;

// The meat's pours play no mov; the pan's hold 2 s with the layer growing at once, the bowl's 2.2 s.
void pour(Table& t, const char* stage, const char* entry, const char* item, float z, float x, float y,
          const char* back, bool unlocks = true) {
  const bool bowl = std::string(stage) == "seq3";
  t.pour({entry, stage, std::string(stage) + "/" + item, z, x, y, "", back, false, bowl ? 2.2 : 2.0, unlocks});
}

void bowl(Table& t) {
  pour(t, "seq3", "AddBread", "bread", 25, 0.93f, 0.65f, "back");
  pour(t, "seq3", "AddMilk", "milk", -120, -2.3f, 0.65f, "");
  pour(t, "seq3", "AddBeef", "beef", 25, 0.93f, 0.65f, "back");
  t.at("first egg: the lock is set", {"AddEgg1"}, 0, lock(true))
      .pose("first egg: over the bowl after 1 s", {"AddEgg1"}, 1, "seq3/egg1", kAnyTurn, -2.14f, 0)
      .at("first egg in: the second is free 1.5 s later", {"eggAdded", "", 0}, 1.5, lock(false))
      .pose("second egg: over the bowl after 1 s", {"AddEgg"}, 1, "seq3/egg", kAnyTurn, -2.14f, 0)
      .at("second egg in: the coriander is free when it has slid in", {"eggAdded", "", 1}, 3, lock(false));
  pour(t, "seq3", "AddCorni", "coriander", -25, -2.3f, 0.65f, "back");
  pour(t, "seq3", "AddWorce", "worce", 25, 0.93f, 0.65f, "back");
  pour(t, "seq3", "AddSauce", "sauce", -25, -2.3f, 0.65f, "back");
  pour(t, "seq3", "AddSalt", "salt", 120, 0.93f, 0.65f, "");
  pour(t, "seq3", "AddPepper", "pepper", 120, 0.93f, 0.65f, "", false);
  t.growth("bread: its layer grows after 0.4 s", {"AddBread", "seq3"}, "bowl/fill/base/l_bread", 0.4);
}

void firstPan(Table& t) {
  pour(t, "seq1", "AddOil", "oil", -120, -2.9f, 1, "");
  pour(t, "seq1", "AddOnion", "onion", 25, 1.16f, 0.35f, "");
  pour(t, "seq1", "AddGinger", "ginger", 25, 1.16f, 0.35f, "", false);
  t.growth("onion: its layer grows at once", {"AddOnion", "seq1"}, "stove/pan/fill/fry/l_onion", 0);
  t.at("the spoon is free when it has slid in", {"AddGinger", "seq1"}, 4 + 2 + 1.5, lock(false))
      .at("stir: mov", {"OnMixing1", "seq1"}, 0, effect("mov"))
      .pose("stir: the spoon in the pan", {"OnMixing1", "seq1"}, 1, "seq1/spoon", kAnyTurn, -1.88f, 0.4f)
      .at("stir: done 6 s after the drop", {"OnMixing1", "seq1"}, 6, call("seq1completed"));
}

void secondPan(Table& t) {
  pour(t, "seq2", "AddKetucp", "ketchup", 120, 1.16f, 0.35f, "");
  pour(t, "seq2", "AddMasala", "masala", -25, -2.9f, 1, "back", false);
  pour(t, "seq2", "AddPaprika", "paprika", -120, -2.3f, 0.65f, "");
  pour(t, "seq2", "AddOnion", "onion", 120, 0.93f, 0.65f, "");
  pour(t, "seq2", "AddMustard", "mustard", 120, 0.93f, 0.65f, "");
  pour(t, "seq2", "AddGarlic", "garlic", -120, -2.3f, 0.65f, "", false);
  t.growth("ketchup: its layer grows at once", {"AddKetucp", "seq2"}, "stove/pan/fill/sauce/l_ketchup", 0);
  t.at("swap: the paprika is free when it has slid in", {"AddMasala", "seq2"}, 4 + 1.5, lock(false))
      .at("the spoon is free when it has slid in", {"AddGarlic", "seq2"}, 4 + 2 + 1.5, lock(false))
      .at("stir: mov", {"OnMixing2"}, 0, effect("mov"))
      .pose("stir: the spoon in the pan", {"OnMixing2"}, 1, "seq2/spoon", kAnyTurn, -1.88f, 0.4f)
      .at("stir: 7 s, done 10 s after the drop", {"OnMixing2"}, 10, call("seq2completed"));
}

TEST(MeatSteps, EveryStepLooksAndSoundsAsDesigned) {
  Table t;
  bowl(t);
  firstPan(t);
  secondPan(t);
  Playthrough run(5);
  run.play(t);
}

}  // namespace
