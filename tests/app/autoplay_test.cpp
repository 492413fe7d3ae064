#include <gtest/gtest.h>

#include <filesystem>

#include "app/autoplay.h"
#include "app/session.h"
#include "platform/engine.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Every type, field and method the bot finds things by is checked when it starts,
// so a game that lacks one stops the run at once with the name.
TEST(Autoplay, ChecksEveryNameItLooksUpOnceAtStart) {
  const fs::path data = fs::temp_directory_path() / ("autoplay-names-" + std::to_string(::getpid()));
  fs::remove_all(data);
  Options options;
  options.headless = true;
  options.autoplay = true;
  options.dataDir = data.string();
  Session session;
  std::string error;
  ASSERT_TRUE(session.start(options, false, error)) << error;
  const Autoplay game(session.engine(), 60);
  EXPECT_FALSE(game.failed()) << game.failure();

  rt::Engine typeless;  // the build's scenes, but none of the game's types
  ASSERT_TRUE(typeless.assets().scan(COOKGAME_ASSET_DIR, error)) << error;
  const Autoplay noTypes(typeless, 60);
  EXPECT_TRUE(noTypes.failed());
  EXPECT_NE(noTypes.failure().find("no component type \"AdsConsent\""), std::string::npos) << noTypes.failure();
  fs::remove_all(data);
}

}  // namespace
}  // namespace app
