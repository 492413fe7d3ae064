// The scene loader on any bytes, against the game's own component types and assets: every
// input either loads or is turned away with errors; a loaded scene then runs a few frames.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "core/GameManager.h"
#include "fuzz_support.h"
#include "platform/engine.h"

namespace {

const rt::AssetCatalog& catalog() {
  static rt::AssetCatalog cat = [] {
    rt::AssetCatalog c;
    std::string error;
    if (!c.scan(fuzzsupport::assetDir(), error)) {
      std::fprintf(stderr, "scene_fuzz: %s (set COOKGAME_FUZZ_ASSETS)\n", error.c_str());
      std::abort();
    }
    return c;
  }();
  return cat;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return 0;

  rt::Engine engine;
  std::string error;
  if (!engine.assets().scan(catalog().root(), error)) std::abort();
  registerGameTypes(engine.registry());
  GameManager::reset();
  engine.settings().open((fuzzsupport::scratch() / "data").string());
  engine.setRenderEnabled(true);
  std::vector<rt::LoadError> errors;
  if (rt::loadSceneJson(engine.world(), engine.registry(), engine.assets(), doc, "fuzz.json", errors)) {
    // A scene that passed every check must run: a few frames with a press in the middle.
    rt::InputFrame in;
    in.pointer = {960, 540};
    for (int k = 0; k < 4; ++k) {
      in.pointerDown = k == 1;
      in.pointerHeld = k >= 1 && k < 3;
      in.pointerUp = k == 3;
      engine.frame(1.0 / 60, in);
    }
  } else if (errors.empty()) {
    std::fprintf(stderr, "scene_fuzz: a load failed without saying why\n");
    std::abort();
  }
  return 0;
}
