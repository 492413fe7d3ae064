// Cutting and frying stage: three knife strokes, oil and the coated pieces into the pan, stove
// on and off, the two fried pieces served onto a plate.
#pragma once
#include "recipes/common/stage_mechanics.h"

class hepart1 : public StageBase {
 public:
  rt::Obj partioil, partiegg;
  std::vector<rt::Vec3> pos1;  // where the knife starts stroke k
  std::vector<float> xpos;     // where the piece cut by stroke k slides
  std::vector<rt::Obj> egg;    // the piece cut by stroke k
  rt::Obj knife, board, bowl, img;
  rt::Obj oil, oil_layer, oil_bowl;
  rt::Obj eggplate, eggbowl, eggp;
  rt::Obj friedeggPlate, friedegg, friedeggbowl;
  rt::Obj colide;
  rt::Obj stove, indibtn, btnon, fire, pan;
  rt::Obj fried1, fried2, indifri1, indifri2, fri1, fri2;

  hepart1();
  void part1Start();
  void AddEggs();
  void AddFried();

  static void describe(rt::TypeBuilder<hepart1>& b);

 protected:
  void pourFlags(const PourChain&) override;
  void returnFlags(const PourChain&) override;
  void settleSound(const PourChain&) override {}
  void settleFlags(const PourChain&) override;

 private:
  void OnCutting();
  void cuttingDone();
  void AddOil();
  void onbtnstove();
  void offactive();
  void on_off();
  void onfried1();
  void onfried2();
  // A fried piece carried to its place on the serving plate; `then` runs when it is there.
  void serve(rt::Obj piece, rt::Obj hint, rt::Obj served, rt::Vec3 place, std::function<void()> then);

  int32_t cut = 0;  // strokes made
  bool foroil = false, forfried = false;
};
