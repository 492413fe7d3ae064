// Flags and counters of the game-state record that say on the trace whenever they are written,
// so a run can be followed without poking at the record.
#pragma once
#include <cstdint>

namespace rt { class Trace; }

namespace game {

// Emits {"ev":"flag","name":NAME,"v":V} on the attached trace (none attached: silent).
void emitFlag(const char* name, bool v);
void emitFlag(const char* name, int32_t v);

template <class T>
class Traced {
 public:
  explicit Traced(const char* name, T v = T{}) : name_(name), v_(v) {}
  Traced(const Traced&) = delete;
  Traced& operator=(const Traced& o) { return *this = static_cast<T>(o); }
  Traced& operator=(T v) {
    v_ = v;
    emitFlag(name_, v_);
    return *this;
  }
  operator T() const { return v_; }
  const char* name() const { return name_; }
  // Restore a value without a trace line (fresh-process reset).
  void resetSilently(T v) { v_ = v; }

 private:
  const char* name_;
  T v_;
};

}  // namespace game

using TracedFlag = game::Traced<bool>;
using TracedInt = game::Traced<int32_t>;
