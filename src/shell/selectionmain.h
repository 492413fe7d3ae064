// selectionmain: the recipe selection screen. Unlocks recipes from the settings store, marks a
// card "New!" the first time it shows unlocked, shakes a locked card that is tapped, and on a
// pick stores the recipe scene's index and goes through the loading screen to it.
#pragma once
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class selectionmain : public rt::Component {
 public:
  static void describe(rt::TypeBuilder<selectionmain>& b);

  std::vector<rt::Obj> select;
  rt::Obj parti;
  rt::Obj btn2;
  rt::Obj btn3;
  // "New!" marks over entries 1 and 2, shown once each when the recipe is first found open.
  rt::Obj new2;
  rt::Obj new3;

  void onStart() override;

  void selection(int x);
  // A tap on the lock of entry `entry`: the card shakes and a dull knock says it is locked.
  void shakeCard(int entry);

 private:
  void load();
  // False when the recipe's scene is not shipped: its card stays locked.
  bool unlock(size_t entry, rt::Obj lock);
  void markNew(rt::Obj mark, const char* seenKey);
  void shakeStep(rt::Obj card, rt::Vec3 home, size_t i);
  bool targetInBuild(rt::Obj button) const;

  std::vector<rt::Vec3> homes_;  // the cards' local positions, where a shake ends
};
