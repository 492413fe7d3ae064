// Sauce stage: nine ingredients in two groups, stove on, stir, stove off, the fried pieces
// tipped into the sauce and the spring onions sprinkled over.
#pragma once
#include "recipes/common/stage_mechanics.h"

class hepart2 : public StageBase {
 public:
  rt::Obj shine;
  rt::Obj oil, chilli, garlic, ginger;
  rt::Obj onion, sauce, honey, lemon, soya;
  rt::Obj oil_layer;
  rt::Obj mixlayer, layer, mixlayerup;
  rt::Obj springOnions, plate, eggs, eggs2;
  rt::Obj btnon, indistove, fire, btn2;

  hepart2();
  void part2Start();

  static void describe(rt::TypeBuilder<hepart2>& b);

 protected:
  void pourFlags(const PourChain&) override;
  void returnFlags(const PourChain&) override;
  void settleSound(const PourChain& ch) override;
  void swapBranch(const PourChain&) override;
  void finishBranch(const PourChain& ch) override;

 private:
  void AddOil();
  void AddChilli();
  void AddGarlic();
  void AddGinger();
  void AddOnion();
  void AddChillis();
  void AddHoney();
  void AddLemon();
  void AddSoya();
  void onbtnstove();
  void OnMixing1();
  void ended();
  void AddfryEggs();
  void AddOnionspring();

  bool foroil = false;
};
