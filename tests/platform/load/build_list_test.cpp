#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stb/stb_image_write.h>

#include "platform/load/assets.h"
#include "platform/load/scene_loader.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

using namespace rt;
namespace fs = std::filesystem;

// A build list names files inside the scenes folder and nothing else: no absolute path, no
// climb out, no link that leads out; and the bytes of a file it should not name are never read.
TEST(AssetCatalog, BuildListEntriesStayInsideTheScenesFolder) {
  struct Case { const char* what; const char* name; bool ok; };
  const Case cases[] = {
      {"a scene", "a.json", true},
      {"a scene in a subfolder", "sub/b.json", true},
      {"a link to a scene inside", "inner_link.json", true},
      {"an absolute path", "/etc/passwd", false},
      {"an absolute path into the folder", "@SCENES@/a.json", false},
      {"a climb out", "../../etc/hostname", false},
      {"a climb out and back", "../scenes/a.json", false},
      {"a climb inside", "sub/../a.json", false},
      {"a process file", "/proc/self/environ", false},
      {"a link to a file outside", "out_link.json", false},
      {"a link to a folder outside", "out_dir/secret.json", false},
  };
  testsupport::TempDir dir("build_list_test");
  fs::create_directories(dir / "assets" / "scenes" / "sub");
  const fs::path scenes = dir / "assets" / "scenes";
  std::ofstream(scenes / "a.json") << R"({"objects": []})";
  std::ofstream(scenes / "sub" / "b.json") << R"({"objects": []})";
  std::ofstream(dir / "secret.json") << "SECRET-BYTES";
  fs::create_symlink(scenes / "a.json", scenes / "inner_link.json");
  fs::create_symlink(dir / "secret.json", scenes / "out_link.json");
  fs::create_directory_symlink(dir.path(), scenes / "out_dir");
  for (const Case& c : cases) {
    std::string name = c.name;
    if (const size_t at = name.find("@SCENES@"); at != std::string::npos) name.replace(at, 8, scenes.string());
    std::ofstream(scenes / "build.json", std::ios::trunc) << nlohmann::json{{"0", name}}.dump();
    AssetCatalog cat;
    std::string error;
    EXPECT_EQ(cat.scan((dir / "assets").string(), error), c.ok) << c.what << ": " << error;
    if (!c.ok) {
      EXPECT_NE(error.find("not a file in the scenes folder"), std::string::npos) << c.what << ": " << error;
      EXPECT_EQ(error.find("SECRET"), std::string::npos) << c.what << ": " << error;
    }
  }
}

// The build's list of art sizes stands in for reading each image, but only for the image it
// listed: one of another length, or written after the list, is read for its own size. A
// damaged line costs only its own image.
TEST(AssetCatalog, ArtSizesListServesOnlyTheImagesItListed) {
  struct Case {
    const char* what;
    bool list;
    int lengthOffBy;
    bool imageNewer;
    int width, height;
    const char* before = "";  // lines ahead of the image's
    const char* after = "";   // right after its length
  };
  const Case cases[] = {
      {"no list", false, 0, false, 3, 2},
      {"listed", true, 0, false, 7, 5},
      {"another length", true, 1, false, 3, 2},
      {"written after the list", true, 0, true, 3, 2},
      {"listed after damaged lines", true, 0, false, 7, 5, "junk\nui/dot.png x 5 9\n\r\nui/dot.png -1 5 9\n"},
      {"a length with more after it", true, 0, false, 3, 2, "", "kb"},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir("art_sizes_test");
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "art" / "ui");
    fs::create_directories(assets / "scenes");
    std::ofstream(assets / "scenes" / "build.json") << "{}";
    const fs::path png = assets / "art" / "ui" / "dot.png";
    const unsigned char pixels[3 * 2 * 4] = {};
    ASSERT_TRUE(stbi_write_png(png.string().c_str(), 3, 2, 4, pixels, 3 * 4));
    const auto bytes = fs::file_size(png) + static_cast<uintmax_t>(c.lengthOffBy);
    // A list that says otherwise than the image shows which of the two was believed.
    if (c.list) std::ofstream(assets / "art_sizes.txt") << c.before << "ui/dot.png 7 5 " << bytes << c.after << "\n";
    const auto t = fs::file_time_type::clock::now();
    fs::last_write_time(png, c.imageNewer ? t : t - std::chrono::hours(1));
    if (c.list) fs::last_write_time(assets / "art_sizes.txt", t - std::chrono::minutes(1));
    AssetCatalog cat;
    std::string error;
    ASSERT_TRUE(cat.scan(assets.string(), error)) << c.what << ": " << error;
    const ImageInfo* info = cat.image("dot");
    ASSERT_NE(info, nullptr) << c.what;
    EXPECT_EQ(info->width, c.width) << c.what;
    EXPECT_EQ(info->height, c.height) << c.what;
  }
}

// A folder whose files are still on their way lists them: the catalogue knows every listed
// image at its listed size and every listed clip, with none of the files there yet; paths that
// leave the folder are not taken.
TEST(AssetCatalog, ListedFilesAreKnownBeforeTheyArrive) {
  testsupport::TempDir dir("catalogue_list_test");
  const fs::path assets = dir / "assets";
  fs::create_directories(assets / "scenes");
  fs::create_directories(assets / "art" / "ui");
  std::ofstream(assets / "scenes" / "build.json") << "{}";
  std::ofstream(assets / "art_sizes.txt") << "ui/dot.png 7 5 100\nmeat/tray.png 30 20 400\n";
  std::ofstream(assets / "catalogue.txt") << "art/ui/dot.png\nart/meat/tray.png\nsounds/sizzle.ogg\n"
                                              "../art/ui/out.png\n/sounds/abs.ogg\n";
  // Present but not listed: the list, not the folder, is the catalogue.
  const unsigned char pixels[4] = {};
  ASSERT_TRUE(stbi_write_png((assets / "art" / "ui" / "stray.png").string().c_str(), 1, 1, 4, pixels, 4));
  AssetCatalog cat;
  std::string error;
  ASSERT_TRUE(cat.scan(assets.string(), error)) << error;
  ASSERT_EQ(cat.imageCount(), 2u);
  const ImageInfo* tray = cat.image("tray");
  ASSERT_NE(tray, nullptr);
  EXPECT_EQ(tray->width, 30);
  EXPECT_EQ(tray->height, 20);
  EXPECT_EQ(fs::path(tray->path), assets / "art" / "meat" / "tray.png");
  EXPECT_EQ(cat.image("stray"), nullptr);
  EXPECT_EQ(cat.image("out"), nullptr);
  EXPECT_TRUE(cat.hasClip("sizzle"));
  EXPECT_FALSE(cat.hasClip("abs"));
}

// A scene that is not JSON is named as bad JSON without quoting what it holds.
TEST(SceneLoader, BadJsonIsReportedWithoutTheFilesBytes) {
  for (const char* text : {"SECRET-BYTES", "{\"objects\": [SECRET]}", "[\"SECRET\x01\"]"}) {
    nlohmann::json doc;
    std::string why;
    EXPECT_FALSE(parseSceneText(text, doc, why)) << text;
    EXPECT_NE(why.find("bad JSON"), std::string::npos) << why;
    EXPECT_EQ(why.find("SECRET"), std::string::npos) << why;
    EXPECT_EQ(why.find("last read"), std::string::npos) << why;
  }
}
