// The SDL back end: the only code that includes SDL. It provides a window with a renderer,
// input events, an audio device fed by the runtime's mixer, and offscreen drawing to PNG.
#pragma once
#include <functional>
#include <string>

namespace rt {

class Engine;
class Mixer;
struct RenderList;
class AssetCatalog;
struct InputFrame;

struct WindowOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  // Called once per frame before the engine's frame, so the app can inject script input or
  // let the bot act; may modify the input the window produced.
  std::function<void(double realDt, InputFrame& input)> beforeFrame;
  // Called after each frame has been presented; return false to end the loop.
  std::function<bool()> afterFrame;
  // Called once when the window loses focus, is minimised or goes to the background (the
  // audio device is paused at the same moment and resumes when focus returns).
  std::function<void()> onFocusLost;
};

// Run the game in a window until quit or window close. Returns the process exit code.
int runWindow(Engine& engine, Mixer* mixer, const WindowOptions& options);

// Draw a render list offscreen, with the same drawing code as the window, and write a PNG.
bool renderToPng(const RenderList& list, const AssetCatalog& assets, int width, int height,
                 const std::string& pngPath, std::string& error);

}  // namespace rt
