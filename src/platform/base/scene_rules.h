// What a value of a scene file may hold: its type and its range. Every number is checked
// against a sane range before it is narrowed to float or int, so a huge count, a rate that
// would flood memory or a length too short to move time on is an error at load.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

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
inline constexpr int kMaxParticles = 10000;   // alive at once in one effect
inline constexpr size_t kMaxListItems = 10000;  // frames, keys, points, clips, events
inline constexpr int kMaxDepth = 100;         // nesting of children

// Budgets of a whole scene: each value above may be sane while their sum still floods a phone,
// so what a scene holds at once and does per second is bounded too. Our biggest scene uses
// less than a tenth of each (about 110 KB, 5,300 values, depth 19, 200 objects, 370
// particles, a few events a second), and a test keeps it so.
// The file: parsed JSON takes up to 100 times its size, so this and the value count together
// keep a load within tens of megabytes.
inline constexpr size_t kMaxSceneBytes = size_t{2} << 20;
inline constexpr size_t kMaxJsonValues = 100000;  // every number, string, list and object of a file
inline constexpr int kMaxJsonDepth = 2 * kMaxDepth + 16;  // every kind of nesting, lists too
inline constexpr size_t kMaxObjects = 2000;
inline constexpr int kMaxSceneParticles = 20000;  // alive at once over all effects together
// Animator events per second of all clips that could play at once (each animator's busiest clip).
inline constexpr double kMaxEventsPerSecond = 1000;
// Calls that may fall due in one frame (tween completions, delayed calls, animator events): far
// above a busy frame, and a stop to anything that floods the timeline at run time.
inline constexpr size_t kMaxCallsPerFrame = 20000;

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
