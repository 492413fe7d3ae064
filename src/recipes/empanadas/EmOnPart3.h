// Shaping stage: roll the dough, cut two discs, pick the dough up, fill, press and fold.
#pragma once
#include "recipes/common/stage_mechanics.h"

class EmOnPart3 : public StageBase {
 public:
  std::vector<rt::Obj> masks;   // where each cut lands, shown after it
  std::vector<rt::Obj> shapes;  // the disc each cut leaves
  rt::Obj bailan;               // rolling pin
  rt::Obj masala1, masala2;     // filling container, filling on the dough
  rt::Obj dough1, dough2;       // unrolled, rolled
  rt::Obj ring;
  rt::Obj indication;
  rt::Obj empanadas1;           // the cut dough, tapped to be picked up
  rt::Obj ms;
  rt::Obj flour, flour2;
  rt::Obj img;
  rt::Obj stove;
  rt::Obj plate;
  rt::Obj temp;
  rt::Obj pressemp, indiemp;
  rt::Obj empshape, shapecollider, empfolded;

  void part3Start();
  void RingDone();
  void ended();

  static void describe(rt::TypeBuilder<EmOnPart3>& b);

 private:
  void Flooring();
  void Shape();
  void AddMasala();
  void empmoved();
};
