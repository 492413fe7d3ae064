/*
 * Turns the argument list into an Options in two passes. The loop first takes each option by
 * itself, checks that it is known, new and has a valid value, and stores it. The checks after the
 * loop then refuse combinations that make no sense together, which has to wait until every
 * argument is read because options may come in any order. The first problem ends the parse with
 * one line in error, and out may by then be partly filled.
 */
#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

namespace app {

namespace {

// The whole string must be the number: for "60x" strtol stops at the x, so *end is not the
// terminator and the parse fails. errno is cleared first because strtol sets it on overflow but
// never resets it. out changes only on success.
bool parseInt(const std::string& s, long lo, long hi, int& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// Same scheme as parseInt. strtod also accepts "inf" and "nan", and a NaN would slip past both
// range comparisons, hence the isfinite test.
bool parseSeconds(const std::string& s, double& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0 || v > kMaxRunSeconds) return false;
  out = v;
  return true;
}

// Splits at the first x: "1280x720" gives 1280 and 720, while "800x600x2" leaves "600x2" for the
// height and fails. A bad height still leaves w written.
bool parseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  return parseInt(s.substr(0, x), 1, 8192, w) && parseInt(s.substr(x + 1), 1, 8192, h);
}

}  // namespace

// The limit 86400 and the defaults 60 and 1920x1080 are spelled out in this text, so a change to
// kMaxRunSeconds or to Options must be repeated here.
const char* usageText() {
  return "usage: cookgame [options]\n"
         "  --headless            run without window or audio, as fast as possible\n"
         "  --fps N               simulated frames per second with --headless (default 60)\n"
         "  --until SECONDS       stop a headless run at this unscaled time (at most 86400)\n"
         "  --data-dir DIR        folder of the settings store\n"
         "  --scene N             start at build index N (default 0)\n"
         "  --offline             the network counts as unreachable\n"
         "  --assets DIR          asset folder to load from\n"
         "  --script FILE         timed input, one JSON object a line\n"
         "  --trace FILE          write the event trace to FILE (- for standard output)\n"
         "  --list                print the objects of the starting scene and exit\n"
         "  --screenshot FILE     with --at T: write the frame at unscaled time T as a PNG\n"
         "  --at SECONDS          time of the screenshot (at most 86400)\n"
         "  --size WxH            screenshot size (default 1920x1080)\n"
         "  --autoplay            let the player bot play\n"
         "  --present MODE        how the window draws: auto (default; or the environment's\n"
         "                        COOKGAME_PRESENT), gpu (SDL's renderer) or software (our own\n"
         "                        rasterizer into the window, without GL)\n"
         "  --verbose             say how the window draws, once at start\n"
         "  --help                print this text\n";
}

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  out = Options{};
  std::set<std::string> seen;
  bool fpsGiven = false, sizeGiven = false;

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) {
      error = "unexpected argument '" + a + "' (see --help)";
      return false;
    }
    static const std::set<std::string> flags = {"--headless", "--offline", "--list", "--autoplay", "--verbose",
                                                "--help"};
    static const std::set<std::string> valued = {"--fps",    "--until",  "--data-dir",   "--scene",
                                                 "--assets", "--script", "--trace",      "--screenshot",
                                                 "--at",     "--size",   "--present"};
    const bool isFlag = flags.count(a) != 0;
    if (!isFlag && valued.count(a) == 0) {
      error = "unknown option '" + a + "' (see --help)";
      return false;
    }
    // insert reports false in second when the option is already in the set, so a repeat is an
    // error and not a silent override.
    if (!seen.insert(a).second) {
      error = "option " + a + " given twice";
      return false;
    }
    if (isFlag) {
      if (a == "--headless") out.headless = true;
      else if (a == "--offline") out.offline = true;
      else if (a == "--list") out.list = true;
      else if (a == "--autoplay") out.autoplay = true;
      else if (a == "--verbose") out.verbose = true;
      else out.help = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = "option " + a + " needs a value";
      return false;
    }
    // Advancing i here keeps the loop from reading the value as an option. The value is taken
    // whatever it looks like, which lets "-" through for --trace.
    const std::string& v = args[++i];
    auto bad = [&](const char* what) {
      error = "option " + a + ": '" + v + "' is not " + what;
      return false;
    };
    if (a == "--fps") {
      if (!parseInt(v, 1, 1000, out.fps)) return bad("a frame rate from 1 to 1000");
      fpsGiven = true;
    } else if (a == "--until") {
      double s = 0;
      if (!parseSeconds(v, s)) return bad("a number of seconds from 0 to 86400");
      out.until = s;
    } else if (a == "--at") {
      double s = 0;
      if (!parseSeconds(v, s)) return bad("a number of seconds from 0 to 86400");
      out.screenshotAt = s;
    } else if (a == "--scene") {
      if (!parseInt(v, 0, 100000, out.scene)) return bad("a build index >= 0");
    } else if (a == "--size") {
      if (!parseSize(v, out.width, out.height)) return bad("a size WxH from 1x1 to 8192x8192");
      sizeGiven = true;
    } else if (a == "--present") {
      if (v != "auto" && v != "gpu" && v != "software") return bad("auto, gpu or software");
      out.present = v;
    } else {
      // The options left here take paths. An empty one is refused because an empty string in
      // Options means the option was not given.
      if (v.empty()) return bad("a path");
      if (a == "--data-dir") out.dataDir = v;
      else if (a == "--assets") out.assetDir = v;
      else if (a == "--script") out.scriptPath = v;
      else if (a == "--trace") out.tracePath = v;
      else out.screenshotPath = v;
    }
  }

  // The path and the time must come together: this fails when exactly one of them is present.
  const bool screenshot = !out.screenshotPath.empty();
  if (screenshot != out.screenshotAt.has_value()) {
    error = screenshot ? "--screenshot needs --at SECONDS" : "--at needs --screenshot FILE";
    return false;
  }
  if (sizeGiven && !screenshot) {
    error = "--size needs --screenshot FILE";
    return false;
  }
  if (out.list && (screenshot || out.autoplay || !out.scriptPath.empty())) {
    error = "--list cannot be combined with --screenshot, --autoplay or --script";
    return false;
  }
  if (out.autoplay && !out.scriptPath.empty()) {
    error = "--autoplay cannot be combined with --script";
    return false;
  }
  if (!out.present.empty() && (out.headless || screenshot || out.list)) {
    error = "--present needs a window (not --headless, --screenshot or --list)";
    return false;
  }
  // fps has a default of 60, so its value cannot tell whether the user gave it; fpsGiven can. A
  // lone "--until 5" fails here, while "--fps 30 --list" passes. If both are given, the message
  // names --fps.
  if (!out.headless && !screenshot && !out.list && (fpsGiven || out.until)) {
    error = std::string(fpsGiven ? "--fps" : "--until") + " needs --headless";
    return false;
  }
  return true;
}

}  // namespace app
