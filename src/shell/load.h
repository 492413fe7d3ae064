// load: the loading screen every move between scenes passes. Holds for 4 s of game time with
// the banner up, may show an interstitial on the way to the recipe selection, then goes on
// to the scene stored in GameManager.loading.
#pragma once
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class load : public rt::Component {
 public:
  static void describe(rt::TypeBuilder<load>& b);

  rt::Obj Loading;
  rt::SpriteRef LoadingText;
  rt::SpriteRef loadingadtext;

  void onStart() override;

  void ads();
  void nextactive();
  void loader();
};
