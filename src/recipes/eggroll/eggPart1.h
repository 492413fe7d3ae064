// Egg mixture stage: four eggs cracked into the bowl, a first stir, eight ingredients in two
// groups, a second stir with the second spoon.
#pragma once
#include "recipes/common/stage_mechanics.h"

class eggPart1 : public StageBase {
 public:
  rt::Obj shine, shine2;
  std::vector<rt::Obj> eggs;    // each with its crack animation and an onEgg
  std::vector<rt::Obj> yolk;    // per egg: the yolk that falls
  std::vector<rt::Obj> eggpos;  // per egg: the yolk lying in the bowl
  rt::Obj plategg;              // the egg plate; later carries the stir timers
  rt::Obj capsicum, chili, onion, garlic;
  rt::Obj salt, pepper, herb, flakes;
  rt::Obj mixlayer, layer, mixlayerup, mixlayer2, layer2, mixlayerup2;
  rt::Obj indiL, indiR;
  rt::Obj spoon2;
  int32_t forEgg = 0;  // the egg to crack next

  eggPart1();
  void part1start();
  void EggStart();
  void eggAdded();

  static void describe(rt::TypeBuilder<eggPart1>& b);

 protected:
  void swapBranch(const PourChain&) override;
  void finishBranch(const PourChain&) override;

 private:
  void AddCap();
  void AddChilli();
  void AddOnion();
  void AddGarlic();
  void AddSalt();
  void AddPepper();
  void AddHerb();
  void AddFlake();
  void OnMixing1();
  void mix2();
  void onEnd();
  void armEgg(int32_t n);
};
