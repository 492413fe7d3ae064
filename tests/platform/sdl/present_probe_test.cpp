// The look at the machine that picks the present path: skipped where there is no GPU render
// node, answered from the last start's note where the nodes are the same, and noted afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sdl/backend.h"
#include "support/temp_dir.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PresentProbe, NoRenderNodeMeansSoftwareWithoutLooking) {
  testsupport::TempDir dir("probe_test");
  fs::create_directories(dir / "dri");
  std::ofstream(dir / "dri" / "card0") << "";  // a display card alone renders nothing
  const fs::path cache = dir / "present_path.txt";
  PresentProbe probe(cache.string(), (dir / "dri").string());
  std::string why;
  EXPECT_EQ(probe.result(why), PresentPath::Software);
  EXPECT_FALSE(probe.looked());
  EXPECT_EQ(why, "no GPU render node");
  EXPECT_FALSE(fs::exists(cache));
}

TEST(PresentProbe, AnEarlierAnswerServesOnlyForTheSameRenderNodes) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // the look finds no GL here
  testsupport::TempDir dir("probe_test");
  fs::create_directories(dir / "dri");
  std::ofstream(dir / "dri" / "renderD128") << "";
  const fs::path cache = dir / "present_path.txt";

  std::ofstream(cache) << "renderD128\ngpu\nGL renderer is Some GPU\n";
  {
    PresentProbe probe(cache.string(), (dir / "dri").string());
    std::string why;
    EXPECT_EQ(probe.result(why), PresentPath::Gpu);
    EXPECT_FALSE(probe.looked());
    EXPECT_EQ(why, "GL renderer is Some GPU, as found at an earlier start");
  }

  // Another GPU came: the note is stale, the look runs and its answer replaces the note.
  std::ofstream(dir / "dri" / "renderD129") << "";
  {
    PresentProbe probe(cache.string(), (dir / "dri").string());
    std::string why;
    EXPECT_EQ(probe.result(why), PresentPath::Software);
    EXPECT_TRUE(probe.looked());
    EXPECT_EQ(why, "no GL here");
  }
  EXPECT_EQ(slurp(cache), "renderD128 renderD129\nsoftware\nno GL here\n");

  // A note that cannot be read as one is looked past.
  std::ofstream(cache, std::ios::trunc) << "renderD128 renderD129\nwarp drive\n";
  PresentProbe probe(cache.string(), (dir / "dri").string());
  std::string why;
  EXPECT_EQ(probe.result(why), PresentPath::Software);
  EXPECT_TRUE(probe.looked());
}

}  // namespace
}  // namespace rt
