// What a value of a scene file may hold: its type and its range. Every number is checked
// against a sane range before it is narrowed to float or int, so a huge count, a rate that
// would flood memory or a length too short to move time on is an error at load.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/parts/particles.h"

namespace rt::rules {

// "" when the value is good, else what is wrong with it.
using Rule = std::function<std::string(const nlohmann::json&)>;

// The ranges, in the units of the scene file.
inline constexpr double kMaxCoord = 1e6;      // positions, offsets, areas (world units or pixels)
inline constexpr double kMaxAngle = 1e6;      // degrees
inline constexpr double kMaxScale = 1e4;
inline constexpr double kMaxSize = 1e5;       // sprite, box and UI sizes
inline constexpr double kMaxSeconds = 1e5;    // clip lengths, event and key times, durations
inline constexpr double kMinPeriod = 1e-3;    // shortest repeating length: one millisecond
inline constexpr double kMaxFps = 1000;
inline constexpr double kMaxFieldNumber = 1e6;  // numbers wired into component fields
inline constexpr long long kMaxOrder = 1000000;
inline constexpr int kMaxParticles = kMaxLiveParticles;  // alive at once in one effect
inline constexpr size_t kMaxListItems = 10000;  // frames, keys, points, clips, events
inline constexpr int kMaxDepth = 100;         // nesting of children
// A scene file: far above any scene we make, far below what would strain a phone's memory.
inline constexpr size_t kMaxSceneBytes = size_t{64} << 20;

Rule number(double lo, double hi);
// 0, or from `lo` to `hi`: a length or rate where 0 means "none".
Rule zeroOr(double lo, double hi);
Rule integer(long long lo, long long hi);
// A list of lo..hi numbers, each from min to max.
Rule vec(size_t lo, size_t hi, double min, double max);
Rule color();  // [r, g, b] or [r, g, b, a], each from 0 to 1
Rule boolean();
Rule string();

// Whether a number lies in [lo, hi]; false for non-numbers.
bool within(const nlohmann::json& j, double lo, double hi);
std::string show(double v);  // short form for messages: 1000000 -> "1e+06", 0.001 -> "0.001"

}  // namespace rt::rules
