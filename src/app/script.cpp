/*
 * Reads a script into a list of events and refuses the whole of it at the first bad line.
 * loadScript fetches the file under a size limit and hands the text to parseScript, which goes
 * line by line through parseLine and adds the label and line number to whatever reason comes back.
 * The pointer's up or down state is carried from line to line, so presses and releases are checked
 * across the script and not just within a line.
 */
#include "app/script.h"

#include <cmath>
#include <istream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "platform/base/bounded_file.h"

namespace app {

namespace {

using nlohmann::json;

// 16 shifted left by 20 bits is 16 MiB.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;

// The type test must come first: get<double> throws on a string or an array.
bool isNumber(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }
bool isSeconds(const json& v) { return isNumber(v) && v.get<double>() >= 0 && v.get<double>() <= kMaxRunSeconds; }

// Far beyond any screen, and far inside float.
constexpr double kMaxCoord = 1e6;
bool isCoord(const json& v) { return isNumber(v) && std::abs(v.get<double>()) <= kMaxCoord; }

bool readPoint(const json& v, rt::Vec2& p) {
  if (!v.is_array() || v.size() != 2 || !isCoord(v[0]) || !isCoord(v[1])) return false;
  p = {v[0].get<float>(), v[1].get<float>()};
  return true;
}

// Lets a check set the reason and return false in one statement.
bool fail(std::string& why, std::string message) {
  why = std::move(message);
  return false;
}

// "\r" counts as blank so that empty lines of a file with CRLF line ends are skipped too.
bool blank(const std::string& s) { return s.find_first_not_of(" \t\r") == std::string::npos; }

// Checks one line; `held` follows the pointer through the script so a press is never doubled.
bool parseLine(const std::string& text, ScriptEvent& ev, bool& held, std::string& why) {
  // With exceptions off, bad JSON comes back as a discarded value instead of a throw.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) return fail(why, "not valid JSON");
  if (!j.is_object()) return fail(why, "expected a JSON object");
  if (!j.contains("t")) return fail(why, "missing \"t\"");
  if (!isSeconds(j["t"])) return fail(why, "\"t\" must be a number of seconds from 0 to 86400");
  ev.t = j["t"].get<double>();

  static const char* actions[] = {"down", "move", "up", "key", "tap", "drag"};
  // Counts action keys: a line with only "t" gives 0, one with both "down" and "up" gives 2, and
  // both are refused. The branches below rely on exactly one being there.
  int found = 0;
  for (const auto& item : j.items()) {
    const std::string& k = item.key();
    bool known = k == "t" || k == "to" || k == "seconds";
    for (const char* a : actions)
      if (k == a) known = true, ++found;
    if (!known) return fail(why, "unknown key \"" + k + "\"");
  }
  if (found != 1) return fail(why, "needs exactly one of down, move, up, key, tap, drag");
  if ((j.contains("to") || j.contains("seconds")) && !j.contains("drag"))
    return fail(why, "\"to\" and \"seconds\" belong to \"drag\"");

  if (j.contains("down") || j.contains("move") || j.contains("up")) {
    const char* k = j.contains("down") ? "down" : j.contains("move") ? "move" : "up";
    if (!readPoint(j[k], ev.point))
      return fail(why, std::string("\"") + k + "\" must be [x, y], each from -1e6 to 1e6");
    ev.kind = j.contains("down") ? ScriptEvent::Kind::Down
              : j.contains("move") ? ScriptEvent::Kind::Move
                                   : ScriptEvent::Kind::Up;
    if (ev.kind == ScriptEvent::Kind::Down && held) return fail(why, "\"down\" while the pointer is already down");
    if (ev.kind == ScriptEvent::Kind::Up && !held) return fail(why, "\"up\" while the pointer is not down");
    // A move leaves held as it was, so it is allowed with the pointer up or down.
    if (ev.kind != ScriptEvent::Kind::Move) held = ev.kind == ScriptEvent::Kind::Down;
    return true;
  }
  if (j.contains("key")) {
    if (!j["key"].is_string()) return fail(why, "\"key\" must be a string");
    ev.kind = ScriptEvent::Kind::Key;
    ev.key = j["key"].get<std::string>();
    if (ev.key != "back") return fail(why, "unknown key \"" + ev.key + "\" (known: back)");
    return true;
  }
  // Every other action has returned by now, so a line without "tap" must be a "drag".
  const char* k = j.contains("tap") ? "tap" : "drag";
  if (!j[k].is_string() || j[k].get<std::string>().empty())
    return fail(why, std::string("\"") + k + "\" must be a non-empty name");
  // Tap and drag press and release by themselves, so they need the pointer up and leave held
  // false.
  if (held) return fail(why, std::string("\"") + k + "\" while the pointer is already down");
  ev.name = j[k].get<std::string>();
  if (j.contains("tap")) {
    ev.kind = ScriptEvent::Kind::Tap;
    return true;
  }
  ev.kind = ScriptEvent::Kind::Drag;
  if (!j.contains("to") || !j["to"].is_string() || j["to"].get<std::string>().empty())
    return fail(why, "\"drag\" needs \"to\" with a non-empty name");
  ev.to = j["to"].get<std::string>();
  // Without "seconds" the event keeps its default of 0.6.
  if (j.contains("seconds")) {
    if (!isSeconds(j["seconds"])) return fail(why, "\"seconds\" must be a number from 0 to 86400");
    ev.seconds = j["seconds"].get<double>();
  }
  return true;
}

}  // namespace

bool parseScript(std::istream& in, const std::string& label, std::vector<ScriptEvent>& out,
                 std::string& error) {
  out.clear();
  std::string text;
  int lineNo = 0;
  bool held = false;
  while (std::getline(in, text)) {
    // Blank lines are counted before they are skipped, so the number in an error matches the file.
    ++lineNo;
    if (blank(text)) continue;
    ScriptEvent ev;
    ev.line = lineNo;
    std::string why;
    if (!parseLine(text, ev, held, why)) {
      error = label + " line " + std::to_string(lineNo) + ": " + why;
      return false;
    }
    // Equal times are allowed and keep their file order. ScriptPlayer depends on the sorting: it
    // stops at the first event not yet due and takes the last event's time as the script's end.
    if (!out.empty() && ev.t < out.back().t) {
      error = label + " line " + std::to_string(lineNo) + ": time goes backwards (" +
              json(ev.t).dump() + " after " + json(out.back().t).dump() + ")";
      return false;
    }
    out.push_back(std::move(ev));
  }
  return true;
}

bool loadScript(const std::string& path, std::vector<ScriptEvent>& out, std::string& error) {
  std::string text, why;
  switch (rt::readBoundedFile(path, kMaxScriptBytes, text, why)) {
    case rt::FileRead::Ok: break;
    case rt::FileRead::Missing:
      error = "cannot read script " + path + ": there is no such file";
      return false;
    case rt::FileRead::Failed:
      error = "cannot read script " + path + ": it " + why;
      return false;
  }
  std::istringstream in(text);
  return parseScript(in, path, out, error);
}

}  // namespace app
