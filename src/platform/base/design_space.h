// The design space: the game is laid out on a 1920x1080 screen whatever the device. Screen
// points have their origin top-left with y down; the UI lays out from the centre with y up.
#pragma once
#include "platform/base/math.h"

namespace rt {

inline constexpr float kDesignWidth = 1920.0f;
inline constexpr float kDesignHeight = 1080.0f;

// Screen point (top-left, y down) -> centred design point (y up), and back.
inline Vec2 screenToCentred(Vec2 screen) { return {screen.x - kDesignWidth / 2, kDesignHeight / 2 - screen.y}; }
inline Vec2 centredToScreen(Vec2 centred) { return {kDesignWidth / 2 + centred.x, kDesignHeight / 2 - centred.y}; }

}  // namespace rt
