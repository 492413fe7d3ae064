// First meat stage: oil, onion and ginger into the pan, then a stir. The short pour chain:
// no sound after the drop, a 2 s hold, and the items keep the layer dragging gave them.
#pragma once
#include "recipes/common/stage_mechanics.h"

class onPart1 : public StageBase {
 public:
  std::vector<rt::Obj> layer1;  // one pan layer per pour
  rt::Obj oil, onion, ginger;
  rt::Obj oil_layer;
  rt::Obj mixlayer1;            // the pan content, animated from the stir on
  bool foroil = false;          // set by the oil and never cleared: the oil shimmers on every pour

  onPart1();
  void part1Start();

  static void describe(rt::TypeBuilder<onPart1>& b);

 protected:
  void pourFlags(const PourChain&) override;
  void returnFlags(const PourChain&) override;
  void finishBranch(const PourChain&) override;
  const std::vector<rt::Obj>& pourLayers() const override { return layer1; }

 private:
  void AddOil();
  void AddOnion();
  void AddGinger();
  void OnMixing1();
};
