// Filling stage: nine ingredients into the pan, stove on, stir, stove off.
#pragma once
#include "recipes/common/stage_mechanics.h"

class EmOnPart1 : public StageBase {
 public:
  rt::Obj shine;
  rt::Obj oil, onion, verm, tomato, mushroom, sauce, coriander, salt, pepper;
  rt::Obj oil_layer;
  rt::Obj btnon, indistove, btnon2, fire;
  bool foroil = false;  // set by the oil, never cleared: every later pour animates the oil
  rt::Obj mixlayer, finallayer, mixlayerup, layer12;
  rt::Obj indibtn;
  rt::Obj stove;

  void part1Start();
  void onbtnstove();
  void on_off();

  static void describe(rt::TypeBuilder<EmOnPart1>& b);

 protected:
  void pourFlags(const PourChain&) override;
  void returnFlags(const PourChain&) override;
  void swapBranch(const PourChain&) override;
  void finishBranch(const PourChain&) override;

 private:
  void AddOil();
  void AddOnion();
  void AddVermi();
  void AddTomato();
  void AddShrooms();
  void AddSauce();
  void AddCorni();
  void AddSalt();
  void AddPepper();
  void OnMixing1();
  void activeindi();
  void offactive();
};
