// Dough stage: flour, salt, a piece of butter and the liquid into the bowl, then a stir.
#pragma once
#include "recipes/common/stage_mechanics.h"

class EmOnPart2 : public StageBase {
 public:
  rt::Obj shine;
  rt::Obj flour, salt, butter, water;
  rt::Obj butter2;        // the piece that the butter step drops in
  rt::Obj waterlayer;
  bool foroil = false;    // the liquid is pouring
  bool Isbutter = false;  // after the salt the butter piece is armed too
  bool isfloor = false;   // the flour: its cloud animates, its settle is silent
  bool isSalt = false;
  rt::Obj mixlayer, finallayer;
  rt::Obj layer22;
  rt::Obj ata;            // flour cloud
  rt::Obj mixlayerup;

  EmOnPart2();
  void part2Start();

  static void describe(rt::TypeBuilder<EmOnPart2>& b);

 protected:
  void pourFlags(const PourChain&) override;
  void returnFlags(const PourChain&) override;
  void settleSound(const PourChain&) override;
  void finishBranch(const PourChain&) override;
  void armExtra(const PourChain&) override;

 private:
  void AddFlour();
  void AddSalt();
  void AddButter();
  void AddOil();
  void OnMixing1();
};
