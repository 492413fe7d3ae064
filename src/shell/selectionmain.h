// selectionmain: the recipe selection screen. Unlocks recipes from the settings store, and on
// a pick stores the recipe scene's index and goes through the loading screen to it.
#pragma once
#include <vector>

#include "platform/component.h"
#include "platform/reflection.h"

class selectionmain : public rt::Component {
 public:
  static void describe(rt::TypeBuilder<selectionmain>& b);

  std::vector<rt::Obj> select;
  rt::Obj parti;
  rt::Obj btn2;
  rt::Obj btn3;

  void onStart() override;

  void selection(int x);

 private:
  void load();
  void unlock(size_t entry, rt::Obj lock);
  bool targetInBuild(rt::Obj button) const;
};
