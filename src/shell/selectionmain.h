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
  // Over the locks of entries 1 and 2: what to cook first, shown with the card's shake.
  rt::Obj first2;
  rt::Obj first3;
  // One "Cooked" ribbon per entry of `select`, shown while that recipe was eaten once.
  std::vector<rt::Obj> cooked;

  void onStart() override;
  void onUpdate() override;

  void selection(int x);
  // A tap on the lock of entry `entry`: the card shakes and a dull knock says it is locked.
  void shakeCard(int entry);

 private:
  void load();
  // False when the recipe's scene is not shipped: its card stays locked.
  bool unlock(size_t entry, rt::Obj lock);
  void markNew(rt::Obj mark, const char* seenKey);
  // The unlock's moment (stars, chime, "New!") and the rate prompt, once nothing covers the
  // screen: the interstitial of the loading screen before may still be up.
  void reveal();
  void shakeStep(rt::Obj card, rt::Vec3 home, size_t i);
  bool targetInBuild(rt::Obj button) const;
  static int cardScene(rt::Obj button);  // the build index the card passes; -1: none

  std::vector<rt::Vec3> homes_;  // the cards' local positions, where a shake ends
  struct NewMark { rt::Obj mark; const char* seenKey; };
  std::vector<NewMark> newMarks_;  // cards to mark "New!" at the reveal
  bool stars_ = false;             // something is unlocked: the stars play at the reveal
  bool askRate_ = false;           // the rate prompt may be asked at the reveal
  bool covered_ = false;           // an advert covered the screen on this visit
  bool revealed_ = false;
};
