// Decoding art from outside: a header that claims a giant picture is turned away before any
// pixel is decoded, and damaged bytes are an error, never a crash. The cache of decoded art.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/load/assets.h"
#include "platform/render/raster/image.h"
#include "platform/render/raster/image_cache.h"
#include "platform/render/render_list.h"
#include "support/temp_dir.h"

namespace rt::raster {
namespace {

void put32be(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

// A PNG signature and header chunk for a w x h RGBA picture, with no pixel data after it.
std::string pngHeader(uint32_t w, uint32_t h) {
  std::string s = "\x89PNG\r\n\x1a\n";
  put32be(s, 13);
  s += "IHDR";
  put32be(s, w);
  put32be(s, h);
  s += std::string("\x08\x06\x00\x00\x00", 5);
  put32be(s, 0);  // checksum, not checked by the reader
  return s;
}

std::string withEnd(std::string s) { return s + std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12); }

TEST(DecodePng, GiantOrDamagedPicturesFailWithAReason) {
  struct Case { const char* what; std::string bytes; const char* says; };
  const Case cases[] = {
      {"giant", withEnd(pngHeader(100000, 100000)), "too large"},
      {"wide", withEnd(pngHeader(70000, 1)), "too large; at most 8192"},
      {"no pixels", withEnd(pngHeader(4, 4)), "cannot load image"},
      {"header only", pngHeader(4, 4), "not a whole PNG"},
      // A chunk that claims a gigabyte in a small file: the decoder would reserve it all.
      {"chunk past the end", pngHeader(4, 4) + std::string("\x46\x80\x00\x00IDATxx", 10), "not a whole PNG"},
      {"another format", std::string("BM") + std::string(60, '\0'), "not a whole PNG"},
      {"empty", "", "cannot load image"},
      {"text", "not a picture", "cannot load image"},
  };
  for (const Case& c : cases) {
    Image img;
    std::string error;
    EXPECT_FALSE(decodePngBytes(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), "x.png", 1,
                                img, error))
        << c.what;
    EXPECT_NE(error.find("x.png"), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

// Both file readers, the rasterizer's and the one back ends upload from, take the same checks.
TEST(DecodePng, FileReadersTurnAwayAGiantHeaderAndReadRealArtAlike) {
  testsupport::TempDir dir("image_test");
  const std::string giant = (dir / "giant.png").string();
  std::ofstream(giant, std::ios::binary) << withEnd(pngHeader(100000, 100000));
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  std::string error;
  EXPECT_FALSE(decodePngRgba(giant, rgba, w, h, error));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  EXPECT_TRUE(rgba.empty());
  error.clear();
  EXPECT_FALSE(decodePngRgba(dir.str(), rgba, w, h, error)) << "a folder is no picture";
  EXPECT_FALSE(error.empty());

  const std::string art = std::string(COOKGAME_TEST_DIR) + "/fixtures/platform/assets/art/wide.png";
  Image img;
  ASSERT_TRUE(decodePng(art, 1, img, error)) << error;
  ASSERT_TRUE(decodePngRgba(art, rgba, w, h, error)) << error;
  EXPECT_EQ(w, img.width);
  EXPECT_EQ(h, img.height);
  EXPECT_EQ(rgba.size(), static_cast<size_t>(w) * h * 4);
}

// Palette art (what the game ships) is read a row at a time straight into its image. It must
// come out as the general decoder's pixels made into an image would, at every size: the same
// pixels, the same opaque flag, for each bit depth, every row filter, art split over several
// data chunks, with and without transparency. A palette picture whose data is cut short
// still fails with a reason.
TEST(DecodePng, PaletteArtReadByRowsMatchesTheWholePictureDecode) {
  const std::string dir = std::string(COOKGAME_TEST_DIR) + "/fixtures/platform/palette/";
  const float scales[] = {1, 720.0f / 1080, 0.5f, 0.3f, 0.9f, 4.0f / 3, 2};
  for (const char* name : {"p8_trns_split.png", "p4_opaque.png", "p2_trns.png", "p1_opaque.png"}) {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(decodePngRgba(dir + name, rgba, w, h, error)) << error;
    for (float scale : scales) {
      std::vector<unsigned char> scratch = rgba;
      const Image want = makeImage(scratch.data(), w, h, scale);
      Image got;
      ASSERT_TRUE(decodePng(dir + name, scale, got, error)) << error;
      EXPECT_EQ(got.width, want.width) << name << " at " << scale;
      EXPECT_EQ(got.height, want.height) << name << " at " << scale;
      EXPECT_EQ(got.opaque, want.opaque) << name << " at " << scale;
      EXPECT_TRUE(got.data == want.data) << name << " at " << scale;
    }
  }
  std::ifstream in(dir + "p8_trns_split.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The last data chunk loses its bytes but keeps its frame, so every chunk still fits.
  const size_t last = bytes.rfind("IDAT") - 4;
  const uint32_t length = uint32_t{static_cast<unsigned char>(bytes[last])} << 24 |
                          uint32_t{static_cast<unsigned char>(bytes[last + 1])} << 16 |
                          uint32_t{static_cast<unsigned char>(bytes[last + 2])} << 8 |
                          static_cast<unsigned char>(bytes[last + 3]);
  bytes.erase(last + 8, length);
  bytes.replace(last, 4, std::string(4, '\0'));
  Image img;
  std::string error;
  EXPECT_FALSE(decodePngBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "cut.png", 1, img,
                              error));
  EXPECT_NE(error.find("cut.png"), std::string::npos) << error;
}

// The cache keeps art at the size the drawing needs: shrunk for a small screen, enlarged for a
// large one up to twice, and sampled past that rather than held at any size.
TEST(ImageCache, KeepsArtResizedToTheDrawingScaleUpToTwice) {
  AssetCatalog assets;
  std::string error;
  ASSERT_TRUE(assets.scan(std::string(COOKGAME_TEST_DIR) + "/fixtures/platform/assets", error)) << error;
  const ImageInfo* wide = assets.image("wide");
  ASSERT_NE(wide, nullptr);
  ImageCache cache(assets);
  struct Case { float scale; int width, height; };
  const Case cases[] = {{1, 320, 80}, {0.5f, 160, 40}, {4.0f / 3, 427, 107}, {2, 640, 160}, {3, 640, 160}, {1, 320, 80}};
  for (const Case& c : cases) {
    cache.setScale(c.scale);
    const Image* img = cache.image(wide->index);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width, c.width) << "scale " << c.scale;
    EXPECT_EQ(img->height, c.height) << "scale " << c.scale;
  }
}

// The first frame of each scene lets go of the art that scene cannot show: not in its image set
// and not drawn by the frame. Art of the set stays (the very same pixels), art drawn outside
// the set is decoded when asked for and kept for the rest of that scene, and art coming back
// with a later scene is decoded again, pixel for pixel as before.
TEST(ImageCache, ANewSceneLetsGoOfTheArtItCannotShow) {
  AssetCatalog assets;
  std::string error;
  ASSERT_TRUE(assets.scan(std::string(COOKGAME_TEST_DIR) + "/fixtures/platform/assets", error)) << error;
  const int box = assets.image("box")->index, wide = assets.image("wide")->index, btn = assets.image("btn")->index;
  ImageCache cache(assets);
  struct Step {
    uint64_t scene;
    std::vector<int> set, drawn;
    std::vector<int> held;  // what the cache holds after the frame
  };
  const Step steps[] = {
      {1, {box, wide}, {box, wide}, {box, wide}},
      {2, {wide}, {btn}, {wide, btn}},      // box goes; btn, drawn outside the set, comes
      {2, {wide}, {box}, {wide, btn, box}}, // the same scene: nothing goes
      {3, {}, {box}, {box}},
      {4, {wide}, {}, {}},                  // box goes; wide is not decoded until drawn
  };
  const std::vector<uint32_t> boxPixels = cache.image(box)->data;
  const Image* wideImage = nullptr;
  for (const Step& s : steps) {
    RenderList list;
    list.scene = s.scene;
    list.sceneImages = s.set;
    for (int i : s.drawn) list.ui.push_back({i, Affine{}, Color{}});
    cache.prepare(list);
    for (int i : {box, wide, btn}) {
      const bool want = std::find(s.held.begin(), s.held.end(), i) != s.held.end();
      EXPECT_EQ(cache.holds(i), want) << "scene " << s.scene << ", image " << i;
    }
    if (s.scene == 1) wideImage = cache.image(wide);
    if (s.scene == 2) {
      EXPECT_EQ(cache.image(wide), wideImage) << "art of the set is kept as it is";
    }
  }
  EXPECT_EQ(cache.image(box)->data, boxPixels);
  EXPECT_TRUE(cache.errors().empty());
}

}  // namespace
}  // namespace rt::raster
