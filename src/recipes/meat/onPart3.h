// Third meat stage, the one the scene opens with: bread, milk and beef into the bowl, two eggs
// cracked in, then coriander, two sauces, salt and pepper, and a stir of the mixture.
#pragma once
#include "recipes/common/stage_mechanics.h"

class onPart3 : public StageBase {
 public:
  rt::Obj bread, milk, beef, egg, egg1;            // first group
  rt::Obj coriander, worce, sauce, salt, pepper;   // second group
  rt::Obj layer, mixlayer, finallayer;             // bowl contents the stir swaps
  bool Isegg1 = false;                             // the first egg is in

  onPart3();
  void part3Start();
  // The end of the current egg's crack animation, once per egg.
  void eggAdded();

  static void describe(rt::TypeBuilder<onPart3>& b);

 protected:
  void finishBranch(const PourChain&) override;

 private:
  void AddBread();
  void AddMilk();
  void AddBeef();
  void AddEgg1();
  void AddEgg();
  void AddCorni();
  void AddWorce();
  void AddSauce();
  void AddSalt();
  void AddPepper();
  void StirBowl();
  // An egg to its pose over the bowl, where its crack animation starts.
  void crack(rt::Obj e);
};
