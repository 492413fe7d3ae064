#include "platform/input/pointer_mapper.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

// A window of the design size, so window points are design pixels and fingers are fractions.
PointerMapper designMapper() {
  PointerMapper m;
  m.setLetterbox(Letterbox(1920, 1080, 1920, 1080));
  return m;
}

void expectFrame(const InputFrame& f, Vec2 pos, bool held, bool down, bool up) {
  EXPECT_NEAR(f.pointer.x, pos.x, 0.01);
  EXPECT_NEAR(f.pointer.y, pos.y, 0.01);
  EXPECT_EQ(f.pointerHeld, held);
  EXPECT_EQ(f.pointerDown, down);
  EXPECT_EQ(f.pointerUp, up);
}

TEST(PointerMapper, MouseDownDragUp) {
  PointerMapper m = designMapper();
  m.mouseMove({100, 100});
  expectFrame(m.takeFrame(), {100, 100}, false, false, false);  // hover moves the pointer
  m.mouseDown({120, 100});
  expectFrame(m.takeFrame(), {120, 100}, true, true, false);
  m.mouseMove({300, 200});
  m.mouseMove({400, 250});
  expectFrame(m.takeFrame(), {400, 250}, true, false, false);
  expectFrame(m.takeFrame(), {400, 250}, true, false, false);  // still held, no new edge
  m.mouseUp({410, 260});
  expectFrame(m.takeFrame(), {410, 260}, false, false, true);
  expectFrame(m.takeFrame(), {410, 260}, false, false, false);
}

TEST(PointerMapper, ATapBetweenTwoFramesShowsItsDownThenItsUp) {
  PointerMapper m = designMapper();
  m.mouseDown({500, 500});
  m.mouseUp({500, 500});
  m.mouseDown({600, 600});  // a second quick tap waits its turn too
  m.mouseUp({600, 600});
  expectFrame(m.takeFrame(), {500, 500}, true, true, false);
  expectFrame(m.takeFrame(), {500, 500}, false, false, true);
  expectFrame(m.takeFrame(), {600, 600}, true, true, false);
  expectFrame(m.takeFrame(), {600, 600}, false, false, true);
  expectFrame(m.takeFrame(), {600, 600}, false, false, false);
}

TEST(PointerMapper, OnlyTheFirstFingerIsTracked) {
  PointerMapper m = designMapper();
  m.fingerDown(7, {0.5f, 0.5f});
  m.fingerDown(8, {0.1f, 0.1f});   // second finger: ignored
  expectFrame(m.takeFrame(), {960, 540}, true, true, false);
  m.fingerMove(8, {0.2f, 0.2f});   // ignored
  m.fingerUp(8, {0.2f, 0.2f});     // does not release the first finger
  expectFrame(m.takeFrame(), {960, 540}, true, false, false);
  m.fingerMove(7, {0.25f, 0.75f});
  expectFrame(m.takeFrame(), {480, 810}, true, false, false);
  m.fingerUp(7, {0.25f, 0.75f});
  expectFrame(m.takeFrame(), {480, 810}, false, false, true);
}

TEST(PointerMapper, AFingerAlreadyDownWhenTheFirstLiftsStaysIgnored) {
  PointerMapper m = designMapper();
  m.fingerDown(1, {0.5f, 0.5f});
  m.fingerDown(2, {0.1f, 0.1f});
  m.fingerUp(1, {0.5f, 0.5f});
  m.takeFrame();
  m.takeFrame();
  m.fingerMove(2, {0.3f, 0.3f});
  m.fingerUp(2, {0.3f, 0.3f});
  expectFrame(m.takeFrame(), {960, 540}, false, false, false);
  m.fingerDown(3, {0.75f, 0.25f});  // a fresh touch is tracked again
  expectFrame(m.takeFrame(), {1440, 270}, true, true, false);
}

TEST(PointerMapper, MouseAndFingerDoNotFightOverThePointer) {
  PointerMapper m = designMapper();
  m.fingerDown(1, {0.5f, 0.5f});
  m.mouseMove({10, 10});
  m.mouseDown({10, 10});
  m.mouseUp({10, 10});
  expectFrame(m.takeFrame(), {960, 540}, true, true, false);
  expectFrame(m.takeFrame(), {960, 540}, true, false, false);
  m.fingerUp(1, {0.5f, 0.5f});
  m.mouseDown({20, 20});
  expectFrame(m.takeFrame(), {960, 540}, false, false, true);
  expectFrame(m.takeFrame(), {20, 20}, true, true, false);
  m.fingerDown(2, {0.1f, 0.1f});  // the mouse holds it now
  m.fingerUp(2, {0.1f, 0.1f});
  expectFrame(m.takeFrame(), {20, 20}, true, false, false);
}

TEST(PointerMapper, PositionsMapThroughTheLetterbox) {
  PointerMapper m;
  m.setLetterbox(Letterbox(800, 600, 800, 600));  // bars of 75 above and below
  m.mouseDown({400, 75});
  expectFrame(m.takeFrame(), {960, 0}, true, true, false);
  m.mouseUp({400, 75});
  m.takeFrame();
  m.fingerDown(1, {0.0f, 0.5f});
  expectFrame(m.takeFrame(), {0, 540}, true, true, false);
}

TEST(PointerMapper, BackKeyAndFocusLoss) {
  PointerMapper m = designMapper();
  m.backKey();
  m.backKey();
  EXPECT_TRUE(m.takeFrame().backKey);
  EXPECT_FALSE(m.takeFrame().backKey);

  // Focus lost while dragging: the drag ends where the game last saw it, and the real
  // release arriving later changes nothing.
  m.mouseDown({300, 300});
  m.takeFrame();
  m.mouseMove({350, 320});
  m.release();
  EXPECT_FALSE(m.held());
  expectFrame(m.takeFrame(), {350, 320}, false, false, true);
  m.mouseUp({900, 900});
  expectFrame(m.takeFrame(), {350, 320}, false, false, false);
  m.release();  // nothing held: nothing happens
  expectFrame(m.takeFrame(), {350, 320}, false, false, false);
}

}  // namespace
}  // namespace rt
