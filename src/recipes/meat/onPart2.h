// Second meat stage: six sauces and spices into the pan in two groups, then a stir of 7 s.
#pragma once
#include "recipes/common/stage_mechanics.h"

class onPart2 : public StageBase {
 public:
  std::vector<rt::Obj> layer2;  // one pan layer per pour
  rt::Obj ketchup, masala;                   // first group
  rt::Obj paprika, mustard, onion, garlic;   // second group
  rt::Obj layer, mixlayer, finallayer, mix1; // pan contents the stir swaps
  rt::Obj part1Layer;                        // what the first stage left stirring in the pan

  onPart2();
  void part2Start();

  static void describe(rt::TypeBuilder<onPart2>& b);

 protected:
  void swapBranch(const PourChain&) override;
  void finishBranch(const PourChain&) override;
  const std::vector<rt::Obj>& pourLayers() const override { return layer2; }

 private:
  void AddKetucp();
  void AddMasala();
  void AddPaprika();
  void AddOnion();
  void AddMustard();
  void AddGarlic();
  void OnMixing2();
};
