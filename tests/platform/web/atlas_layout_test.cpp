#include "platform/web/atlas_layout.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using rt::AtlasSize;

// Every placed image lies inside its page, keeps the padding to the edges, and no two images
// on one page come closer than the padding.
void expectSound(const std::vector<AtlasSize>& sizes, const rt::AtlasLayout& l, int pad) {
  ASSERT_EQ(l.places.size(), sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    const auto& p = l.places[i];
    if (sizes[i].width <= 0 || sizes[i].height <= 0) {
      EXPECT_EQ(p.page, -1) << i;
      continue;
    }
    ASSERT_GE(p.page, 0) << i;
    ASSERT_LT(p.page, static_cast<int>(l.pages.size()));
    const auto& page = l.pages[p.page];
    const bool alone = page.width == sizes[i].width && page.height == sizes[i].height && p.x == 0 && p.y == 0;
    if (!alone) {
      EXPECT_GE(p.x, pad) << i;
      EXPECT_GE(p.y, pad) << i;
      EXPECT_LE(p.x + sizes[i].width + pad, page.width) << i;
      EXPECT_LE(p.y + sizes[i].height + pad, page.height) << i;
    }
    for (size_t j = 0; j < i; ++j) {
      const auto& q = l.places[j];
      if (q.page != p.page) continue;
      const bool apart = p.x + sizes[i].width + pad <= q.x || q.x + sizes[j].width + pad <= p.x ||
                         p.y + sizes[i].height + pad <= q.y || q.y + sizes[j].height + pad <= p.y;
      EXPECT_TRUE(apart) << "images " << j << " and " << i << " touch on page " << p.page;
    }
  }
}

TEST(AtlasLayout, ManyMixedSizesShareFewPagesWithoutTouching) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> side(1, 600);
  std::vector<AtlasSize> sizes;
  long area = 0;
  for (int i = 0; i < 150; ++i) {
    sizes.push_back({side(rng), side(rng)});
    area += static_cast<long>(sizes.back().width) * sizes.back().height;
  }
  const auto l = rt::layoutAtlas(sizes, 2048, 2);
  expectSound(sizes, l, 2);
  // Shelves waste some room, but not most of it.
  EXPECT_LE(static_cast<long>(l.pages.size()) * 2048 * 2048, area * 2);
}

TEST(AtlasLayout, OversizedAndEmptyImages) {
  const std::vector<AtlasSize> sizes = {{1920, 1080}, {0, 10}, {4000, 100}, {2047, 2047}, {2046, 10}, {10, 10}};
  const auto l = rt::layoutAtlas(sizes, 2048, 1);
  expectSound(sizes, l, 1);
  // Too big for a page with its padding: a page of its own, exactly its size.
  EXPECT_EQ(l.pages[l.places[2].page].width, 4000);
  EXPECT_EQ(l.pages[l.places[3].page].width, 2047);
  // Fits with padding: shares.
  EXPECT_EQ(l.pages[l.places[0].page].width, 2048);
  EXPECT_EQ(l.places[4].page == l.places[0].page || l.pages[l.places[4].page].width == 2048, true);
}

TEST(AtlasLayout, NothingToPlace) {
  const auto l = rt::layoutAtlas({}, 1024, 2);
  EXPECT_TRUE(l.pages.empty());
  EXPECT_TRUE(l.places.empty());
}

}  // namespace
