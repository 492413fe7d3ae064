/*
 * Builds checkers for JSON values: each factory returns a closure that keeps its own copy of the
 * bounds and answers with an empty string or an error message. Type is tested before range, so a
 * value of the wrong type is never reported as out of range. The numeric rules share one inclusive
 * range test and one number format for their messages.
 */
#include "platform/base/scene_rules.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace rt::rules {

using nlohmann::json;

std::string show(double v) {
  char buf[32];
  // Six significant digits, so 1234567 shows as 1.23457e+06; even the longest such form fits the
  // buffer.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

bool within(const json& j, double lo, double hi) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  return v >= lo && v <= hi;  // false for NaN and for infinities outside the range
}

Rule number(double lo, double hi) {
  return [lo, hi](const json& j) -> std::string {
    if (!j.is_number()) return "wrong value type: expected a number";
    if (!within(j, lo, hi)) return "out of range: expected a number from " + show(lo) + " to " + show(hi);
    return "";
  };
}

Rule zeroOr(double lo, double hi) {
  return [lo, hi](const json& j) -> std::string {
    if (!j.is_number()) return "wrong value type: expected a number";
    // Zero passes even when lo is above it: with bounds 0.001 and 1000, 0 is accepted and 0.0005
    // is not.
    if (j.get<double>() == 0 || within(j, lo, hi)) return "";
    return "out of range: expected 0 or a number from " + show(lo) + " to " + show(hi);
  };
}

Rule integer(long long lo, long long hi) {
  return [lo, hi](const json& j) -> std::string {
    // A number parsed from 3.0 is stored as floating point, so it is refused here although its
    // value is whole.
    if (!j.is_number_integer()) return "wrong value type: expected an integer";
    // Unsigned values above the signed range are out of range too, never wrapped.
    bool ok = false;
    if (j.is_number_unsigned()) {
      const uint64_t u = j.get<uint64_t>();
      // The signs of hi and lo are tested before the casts, since a negative bound would wrap to a
      // huge unsigned value. With bounds -5 to 10, 3 passes because lo <= 0 skips the lower test.
      ok = hi >= 0 && u <= static_cast<uint64_t>(hi) && (lo <= 0 || u >= static_cast<uint64_t>(lo));
    } else {
      const int64_t s = j.get<int64_t>();
      ok = s >= lo && s <= hi;
    }
    if (!ok) return "out of range: expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
    return "";
  };
}

Rule vec(size_t lo, size_t hi, double min, double max) {
  return [=](const json& j) -> std::string {
    const std::string shape = lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi);
    if (!j.is_array() || j.size() < lo || j.size() > hi) return "wrong value type: expected a list of " + shape + " numbers";
    // A full pass over the types comes first, so [5, "a"] with range 0 to 1 is reported as a wrong
    // type, not as out of range.
    for (const json& e : j)
      if (!e.is_number()) return "wrong value type: expected a list of " + shape + " numbers";
    for (const json& e : j)
      if (!within(e, min, max)) return "out of range: every number must be from " + show(min) + " to " + show(max);
    return "";
  };
}

Rule color() { return vec(3, 4, 0, 1); }

Rule boolean() {
  return [](const json& j) -> std::string { return j.is_boolean() ? "" : "wrong value type: expected true or false"; };
}

Rule string() {
  return [](const json& j) -> std::string { return j.is_string() ? "" : "wrong value type: expected a string"; };
}

}  // namespace rt::rules
