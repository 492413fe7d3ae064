#include "platform/base/large_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace rt {
namespace {

struct alignas(64) Line {
  uint32_t value = 0;
};

TEST(LargePages, VectorKeepsItsContentsAcrossTheMappedSizeAndBack) {
  // Growing from heap blocks into mapped ones and shrinking back moves every element intact,
  // and both kinds keep the element's alignment.
  std::vector<Line, LargeAllocator<Line>> v;
  const size_t many = 3 * kLargePage / sizeof(Line) + 7;
  for (size_t i = 0; i < many; ++i) {
    v.push_back({static_cast<uint32_t>(i * 2654435761u)});
    if (i == 10 || i == many - 1) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(v.data()) % alignof(Line), 0u) << i;
    }
  }
  EXPECT_EQ(reinterpret_cast<uintptr_t>(v.data()) % kLargePage, 0u) << "a mapped block starts on a huge page";
  v.resize(100);
  v.shrink_to_fit();
  for (size_t i = 0; i < v.size(); ++i) ASSERT_EQ(v[i].value, static_cast<uint32_t>(i * 2654435761u)) << i;
}

#ifdef __linux__
size_t mappings() {
  std::ifstream maps("/proc/self/maps");
  size_t n = 0;
  for (std::string line; std::getline(maps, line);) ++n;
  return n;
}

TEST(LargePages, FreedBlocksLeaveNoMappingBehind) {
  // A block freed with the wrong size, or the alignment slack not given back, would leave
  // mappings that no leak checker sees.
  const size_t before = mappings();
  for (int round = 0; round < 64; ++round) {
    std::vector<uint64_t, LargeAllocator<uint64_t>> v(kLargePage / sizeof(uint64_t) * (1 + round % 3) + round);
    v.front() = 1;
    v.back() = 2;
    EXPECT_EQ(v.front() + v.back(), 3u);
  }
  EXPECT_LE(mappings(), before + 4);
}
#endif

}  // namespace
}  // namespace rt
