// Frying stage: empanadas into the pan, butter brushed on, stove on, 3 s of frying, stove off.
#pragma once
#include "recipes/common/stage_mechanics.h"

class finalemp : public StageBase {
 public:
  rt::Obj oil;
  rt::Obj emp1;   // plate of empanadas
  rt::Obj emps;   // the empanadas in the pan (frying animator)
  rt::Obj emp2;   // the empanadas sliding off the plate
  rt::Obj brush;
  rt::Obj oil_layer;
  rt::Obj fire;
  std::vector<rt::Obj> empanadas;  // put in the "table" layer once in the pan
  rt::Obj indion;                  // hint of both stove controls
  rt::Obj btnon;
  rt::Obj maskfinal;
  rt::Obj stove;

  void finalStart();
  void ended();

  static void describe(rt::TypeBuilder<finalemp>& b);

 private:
  void AddEmps();
  void butter();
  void finish();
  void offactive();
};
