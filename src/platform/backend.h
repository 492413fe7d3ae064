// The seam between the runtime and a back end (SDL on the desktop, the browser on the web):
// a window that runs the engine's frames with input, sound and drawing, and offscreen drawing
// to PNG. The app talks only to this header, so the same app runs on either back end.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/base/math.h"

namespace rt {

class Engine;
class Mixer;
struct RenderList;
class AssetCatalog;
struct InputFrame;

// How a window puts its frames on the screen.
enum class PresentPath {
  Auto,      // by what the machine has: Gpu where GL runs on a real GPU, Software otherwise
  Gpu,       // SDL's accelerated renderer; a frame that changed anything is redrawn whole
  Software,  // the runtime's rasterizer into the window's own surface, redrawing and
             // presenting only the changed rectangles; GL is never loaded
};
const char* presentPathName(PresentPath path);  // "auto", "gpu", "software"
bool parsePresentPath(const std::string& name, PresentPath& out);

// Auto made concrete by the back end. In the browser: always Gpu (WebGL). On the desktop: Gpu
// when GL here is a real GPU, Software when it is a software rasteriser or there is none. GL
// is looked at in a short-lived child process, so this one loads it only to use it. The look
// starts when the probe is made (it forks: make it before the process starts threads) and
// runs while the game loads. Where the machine has no GPU render node there is nothing to
// look at and no child; where `cacheFile` holds an earlier start's answer for the same render
// nodes, that answer serves. A fresh answer is written there for the next start.
class PresentProbe {
 public:
  explicit PresentProbe(std::string cacheFile = {}, std::string renderNodeDir = "/dev/dri");
  ~PresentProbe();
  PresentProbe(const PresentProbe&) = delete;
  PresentProbe& operator=(const PresentProbe&) = delete;

  // The answer, waited for the first time; `why` says what was seen.
  PresentPath result(std::string& why);
  // Whether a child was started to look (false when the answer was known without one).
  bool looked() const { return looked_; }

 private:
  int fd_ = -1, pid_ = -1;
  bool answered_ = false, looked_ = false;
  PresentPath path_ = PresentPath::Software;
  std::string why_, cacheFile_, nodes_;
};

struct WindowOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  PresentPath present = PresentPath::Auto;
  std::string presentReason;  // why that path (for the verbose line); Auto finds its own
  PresentProbe* probe = nullptr;  // for Auto: a look at the machine already under way
  bool verbose = false;       // say on stderr, once at start, how frames are presented
  // The game's load, run before the first frame: on another thread while video starts, where
  // there are threads. Returns 0 to go on, else the exit code to end with (having said why);
  // then no window shows.
  std::function<int()> load;
  // Called once per frame before the engine's frame, so the app can inject script input or
  // let the bot act; may modify the input the window produced.
  std::function<void(double realDt, InputFrame& input)> beforeFrame;
  // Called after each frame has been presented; return false to end the loop.
  std::function<bool()> afterFrame;
  // Called once when the window loses focus, is minimised or goes to the background (the
  // audio device is paused at the same moment and resumes when focus returns).
  std::function<void()> onFocusLost;
  // Called after each present with the number of pixels it put on screen; a frame that
  // changed nothing presents nothing and is not told.
  std::function<void(int64_t pixels)> onPresent;
  // Where a named thing of the current scene would be pressed, in design-space screen pixels;
  // back ends that can be driven from outside (the browser page's automation) answer with it.
  std::function<std::optional<Vec2>(const std::string& name)> locate;
};

// Run the game in a window until quit or window close. Returns the process exit code. In the
// browser it never returns: the page calls the frames from then on, and the caller's locals
// stay where they are.
int runWindow(Engine& engine, Mixer* mixer, const WindowOptions& options);

// Draw a render list offscreen, with the same drawing code as the window, and write a PNG.
bool renderToPng(const RenderList& list, const AssetCatalog& assets, int width, int height,
                 const std::string& pngPath, std::string& error);

}  // namespace rt
