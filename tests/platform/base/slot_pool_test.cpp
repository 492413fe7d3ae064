#include <gtest/gtest.h>

#include "platform/base/slot_pool.h"

namespace {

TEST(SlotPool, AnEndedIdGoesStaleAndItsSlotIsReusedOnlyOnceRecycled) {
  rt::SlotPool<int> pool;
  const uint32_t a = pool.acquire();
  const uint32_t b = pool.acquire();
  const uint32_t genA = pool[a].generation;
  EXPECT_TRUE(pool.holds(a, genA));
  EXPECT_FALSE(pool.holds(a, 0));  // 0 is "none", never a tenant

  pool.retire(a);  // ended, but something may still refer to the index
  EXPECT_FALSE(pool.holds(a, genA));
  EXPECT_EQ(pool.acquire(), 2u);  // not handed out again yet
  pool.recycle(a);
  pool.release(b);
  EXPECT_EQ(pool.acquire(), b);  // last freed first
  const uint32_t again = pool.acquire();
  EXPECT_EQ(again, a);
  EXPECT_TRUE(pool.holds(a, pool[a].generation));
  EXPECT_FALSE(pool.holds(a, genA));  // the old id stays stale for the new tenant
}

TEST(SlotPool, GenerationsWrapToOneNeverToNoneAndPackedIdsKeepBit31Clear) {
  EXPECT_EQ(rt::nextGeneration(1), 2u);
  EXPECT_EQ(rt::nextGeneration(rt::kMaxGeneration - 1), rt::kMaxGeneration);
  EXPECT_EQ(rt::nextGeneration(rt::kMaxGeneration), 1u);
  const rt::ObjectId last{0xffffffffu, rt::kMaxGeneration};
  EXPECT_EQ(rt::packId(last) & (uint64_t{1} << 31), 0u);
  EXPECT_NE(rt::packId(rt::ObjectId{1, 2}), rt::packId(rt::ObjectId{2, 1}));
}

}  // namespace
