// Test helper for the empanadas recipe: the real scene opened through the engine, with a
// player's drags and taps, waits on what the stage arms, and each stage played to its end.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/scene/parts/audio_source.h"
#include "recipes/recipe_scene.h"

namespace empanadastest {

constexpr int kEmpanadas = 2;

struct Kitchen : recipetest::RecipeScene {
  Kitchen() : RecipeScene(kEmpanadas) {}

  // Stage by stage with real input, each ending where the next can begin.
  void playFilling() {
    pourFilling();
    if (HasFatalFailure()) return;
    tapOn("col1/btnon");
    ASSERT_TRUE(waitFor([&] { return armed("col1/spoon") && lockFree(); }));
    drag("col1/spoon", "stove/pan");
    ASSERT_TRUE(waitFor([&] { return armed("col1/stoveoff"); }));
    tapOn("col1/stoveoff");
  }
  // The nine pours, up to the stove-on knob armed.
  void pourFilling() {
    ASSERT_TRUE(waitFor([&] { return armed("col1/oil"); }));
    const char* order[] = {"oil", "onion", "verm", "tomato", "mushroom", "sauce", "coriander", "salt"};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
      pour(std::string("col1/") + order[i], "stove/pan", std::string("col1/") + order[i + 1]);
    drag("col1/salt", "stove/pan");
    ASSERT_TRUE(waitFor([&] { return armed("col1/pepper"); }));
    drag("col1/pepper", "stove/pan");
    ASSERT_TRUE(waitFor([&] { return armed("col1/btnon"); }));
  }
  void playDough() {
    ASSERT_TRUE(waitFor([&] { return armed("col2/flour") && lockFree(); }));
    pour("col2/flour", "bowl", "col2/salt");
    pour("col2/salt", "bowl", "col2/butter/butter2");
    pour("col2/butter/butter2", "bowl", "col2/water");
    pour("col2/water", "bowl", "col2/spoon");
    drag("col2/spoon", "bowl");
  }
  void playShaping() {
    cutDisc();
    if (HasFatalFailure()) return;
    drag("col3/masala1", "seq3/board");
    ASSERT_TRUE(waitFor([&] { return armed("seq3/empshape/pressrig/pressemp"); }));
    tapOn("seq3/empshape/pressrig/pressemp");
    ASSERT_TRUE(waitFor([&] { return armed("seq3/shapecollider"); }));
    tapOn("seq3/shapecollider");
  }
  // Rolling, two cuts and the pick-up, up to the filling armed over the laid-out disc.
  void cutDisc() {
    ASSERT_TRUE(waitFor([&] { return armed("col3/bailan") && lockFree(); }));
    pour("col3/bailan", "seq3/board", "col3/ring");
    pour("col3/ring", "seq3/board", "col3/ring");
    drag("col3/ring", "seq3/board");
    ASSERT_TRUE(waitFor([&] { return armed("seq3/empanadas1"); }));
    tapOn("seq3/empanadas1");
    ASSERT_TRUE(waitFor([&] { return armed("col3/masala1") && lockFree(); }));
  }
  void playFrying() {
    brushPan();
    if (HasFatalFailure()) return;
    tapOn("seq4/knobtap");
    ASSERT_TRUE(waitFor([&] { return armed("stove/btnon2"); }));
    tapOn("stove/btnon2");
  }
  // Cooked to the end: the dish on the table, the overlay gone and the prompt settled.
  void serveDish() {
    reach(4);
    if (HasFatalFailure()) return;
    playFrying();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitFor([&] { return !obj("img").activeSelf() && obj("seq5").activeSelf(); }, 4));
    step(15);
  }
  // The empanadas into the pan and the brush, up to the stove-on knob armed.
  void brushPan() {
    ASSERT_TRUE(waitFor([&] { return armed("seq4/emp1") && lockFree(); }));
    pour("seq4/emp1", "stove/pan", "seq4/brushrig/brush");
    drag("seq4/brushrig/brush", "stove/pan");
    ASSERT_TRUE(waitFor([&] { return armed("seq4/knobtap"); }));
  }
  // Where a shown sprite of that image sits; nullopt when none is shown.
  std::optional<rt::Vec3> shownAt(const std::string& image) {
    for (rt::Obj o : world().all())
      if (o.activeInHierarchy() && o.sprite() && o.sprite()->image == image) return o.position();
    return std::nullopt;
  }
  void reach(int stage) {
    if (stage > 1) { playFilling(); if (HasFatalFailure()) return; }
    if (stage > 2) { playDough(); if (HasFatalFailure()) return; }
    if (stage > 3) { playShaping(); if (HasFatalFailure()) return; }
  }
  static bool HasFatalFailure() { return testing::Test::HasFatalFailure(); }
};

}  // namespace empanadastest
