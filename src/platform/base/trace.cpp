#include "platform/base/trace.h"

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {

namespace {

// Stamps go out with at most three decimals: "4.15", never "4.1500000001".
std::string formatStamp(double t) {
  if (!std::isfinite(t)) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", t);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string dumpValue(const nlohmann::json& v) {
  // Replace bad UTF-8 rather than throw: a trace line must never take the game down.
  return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

bool Trace::open(const std::string& path) {
  if (out_) {
    std::fflush(out_);
    if (ownsFile_) std::fclose(out_);
  }
  out_ = nullptr;
  ownsFile_ = false;
  if (path.empty()) return true;
  if (path == "-") {
    out_ = stdout;
    return true;
  }
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "trace: cannot open %s for writing (%s); tracing to nowhere\n", path.c_str(),
                 std::strerror(errno));
    return false;
  }
  // Line-buffered so a killed run still leaves every finished line on disk.
  std::setvbuf(f, nullptr, _IOLBF, 0);
  out_ = f;
  ownsFile_ = true;
  return true;
}

void Trace::emit(const std::string& kind, nlohmann::json fields) {
  if (!enabled()) return;
  double t = clock_ ? clock_() : 0.0;
  t = std::isfinite(t) ? std::round(t * 1000.0) / 1000.0 : 0.0;
  // Work done after a frame's timed step (a scene a delayed call asked for) is caused by an
  // event stamped inside that step: it takes that instant, never the frame's earlier start.
  t = std::max(t, last_);
  last_ = t;

  nlohmann::json line = nlohmann::json::object();
  line["t"] = t;
  line["ev"] = kind;
  if (fields.is_object())
    for (auto& [k, v] : fields.items())
      if (k != "t" && k != "ev") line[k] = v;

  if (out_) {
    // Written by hand so "t" and "ev" lead; the fields follow in their own order.
    std::string text = "{\"t\":" + formatStamp(t) + ",\"ev\":" + dumpValue(kind);
    if (fields.is_object())
      for (auto& [k, v] : fields.items()) {
        if (k == "t" || k == "ev") continue;
        text += "," + dumpValue(k) + ":" + dumpValue(v);
      }
    text += "}\n";
    std::fwrite(text.data(), 1, text.size(), out_);
    if (out_ == stdout) std::fflush(out_);
  }
  if (keep_) lines_.push_back(line);
  // By index: a listener may add or remove listeners while we call it.
  ++emitting_;
  for (size_t i = 0; i < listeners_.size(); ++i) {
    if (!listeners_[i].fn) continue;
    auto fn = listeners_[i].fn;
    fn(line);
  }
  if (--emitting_ == 0) std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
}

int Trace::addListener(std::function<void(const nlohmann::json&)> fn) {
  listeners_.push_back({nextListener_, std::move(fn)});
  return nextListener_++;
}

void Trace::removeListener(int id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
    if (it->id == id) {
      if (emitting_ > 0) it->fn = nullptr;
      else listeners_.erase(it);
      return;
    }
}

void Trace::flush() {
  if (out_) std::fflush(out_);
}

Trace::~Trace() {
  if (out_) {
    std::fflush(out_);
    if (ownsFile_) std::fclose(out_);
  }
}

}  // namespace rt
