// Pan, flip and roll stage: stove on, the pan onto it, oil, three ladles of egg mixture, the
// flip, and the roll onto the plate.
#pragma once
#include "recipes/common/stage_mechanics.h"

class eggPart2 : public StageBase {
 public:
  rt::Obj fire;
  rt::Obj oilparti;
  rt::Obj pan, bowl, panStove;
  rt::Obj spoonmix;  // the load on the ladle (its first child)
  rt::Obj mix1;      // the mixture in the pan, grown by the scoops
  rt::Obj oil, oil_layer, oilpan;
  rt::Obj mix2;      // the mixture in the bowl, shrunk by the scoops
  rt::Obj plate, flipon, fliplate;
  rt::Obj indi, btnOn, indication;

  void part2Start();
  void finish();
  void AddMixture();

  static void describe(rt::TypeBuilder<eggPart2>& b);

 protected:
  void pourFlags(const PourChain&) override;
  void returnFlags(const PourChain&) override;
  void settleSound(const PourChain&) override {}
  void finishBranch(const PourChain&) override;

 private:
  void OnPan();
  void AddOil();
  void Flip();
  void FlipActive();
  void AddRoll();

  int32_t sp = 0;  // scoops poured
  std::vector<rt::Vec2> ladleOutline_;  // the ladle's scene shape, given back after each scoop
};
