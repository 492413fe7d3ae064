// Trace: one JSON object a line, {"t":SECONDS,"ev":KIND,...}, t in unscaled seconds since
// launch with 3 decimals, at the instant the event happened (inside the frame for a timed
// completion), and never earlier than the line before. Tests and tools read the game's
// progress from it.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rt {

class Trace {
 public:
  // Where lines go: a file, stdout ("-"), or nowhere. Lines are also kept in memory when
  // keepLines is on (tests).
  bool open(const std::string& path);
  void keepLines(bool on) { keep_ = on; }
  const std::vector<nlohmann::json>& lines() const { return lines_; }
  void clearLines() { lines_.clear(); }
  // The clock that stamps events (the engine installs one that knows in-frame instants).
  void setClock(std::function<double()> unscaledNow) { clock_ = std::move(unscaledNow); }
  bool enabled() const { return out_ != nullptr || keep_ || !listeners_.empty(); }

  // Emit {"t":..,"ev":kind, ...fields}.
  void emit(const std::string& kind, nlohmann::json fields = nlohmann::json::object());
  // A debug line of the game: {"ev":"log","text":T}. It changes nothing.
  void log(const std::string& text) { emit("log", {{"text", text}}); }
  // Observers (the bot) see every event until they are removed by the id this returns.
  int addListener(std::function<void(const nlohmann::json&)> fn);
  void removeListener(int id);
  void flush();
  ~Trace();

 private:
  FILE* out_ = nullptr;
  bool ownsFile_ = false;
  bool keep_ = false;
  std::vector<nlohmann::json> lines_;
  std::function<double()> clock_;
  double last_ = 0;  // stamp of the last line
  struct Listener {
    int id;
    std::function<void(const nlohmann::json&)> fn;  // empty once removed during an emit
  };
  std::vector<Listener> listeners_;
  int nextListener_ = 1;
  int emitting_ = 0;  // depth of emits in progress: removal then only empties the entry
};

}  // namespace rt
