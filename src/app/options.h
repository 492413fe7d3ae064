// Command-line options of cookgame and their parser. The parser only reads the arguments; it
// opens no file, so a bad command line fails before anything starts.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

// The longest run a time on the command line or in a script may ask for: a day. Longer would
// never end in practice, and the frame counts stay far inside their integers.
constexpr double kMaxRunSeconds = 86400;

struct Options {
  bool headless = false;
  int fps = 60;                         // simulated frames per second (headless)
  std::optional<double> until;          // stop at this unscaled time (headless)
  std::string dataDir;                  // empty: the settings store's default folder
  int scene = 0;                        // build index to start at
  bool offline = false;
  std::string assetDir;                 // empty: the built asset folder
  std::string scriptPath;
  std::string tracePath;                // "-" = standard output
  bool list = false;
  std::string screenshotPath;
  std::optional<double> screenshotAt;
  int width = 1920, height = 1080;      // screenshot size
  bool autoplay = false;
  std::string present;                  // "auto", "gpu", "software"; empty: COOKGAME_PRESENT or auto
  bool verbose = false;
  bool help = false;
};

// Parse argv[1..]. On failure returns false with a one-line `error` for standard error.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

// The usage text printed by --help.
const char* usageText();

}  // namespace app
