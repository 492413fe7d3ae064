// What cancelling one owner's pending items costs while many others wait: a component removed,
// or an animator restarted, in a scene with N items pending on the timeline (four an owner).
// Each iteration cancels one owner's four items and schedules four for it again, so the count
// holds. Flat across N is the goal; a scan of every pending item would grow with N.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "platform/base/timeline.h"

namespace {

// N items, four an owner, spread over the next second.
std::unique_ptr<rt::Timeline> filled(int n) {
  auto tl = std::make_unique<rt::Timeline>();
  for (int i = 0; i < n; ++i) tl->scheduleAt(1 + i * 1e-5, 1 + static_cast<uint64_t>(i / 4), [] {});
  return tl;
}

void BM_CancelOwner(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const uint64_t owners = static_cast<uint64_t>(n / 4);
  // A cancelled item's queue entry stays until its instant comes, so the timeline is made
  // afresh now and then (untimed) rather than left to fill with them.
  constexpr uint64_t kRefill = 4096;
  std::unique_ptr<rt::Timeline> tl = filled(n);
  uint64_t j = 0;
  for (auto _ : state) {
    if (++j % kRefill == 0) {
      state.PauseTiming();
      tl = filled(n);
      state.ResumeTiming();
    }
    const uint64_t owner = 1 + (j * 7919) % owners;
    tl->cancelOwner(owner);
    for (int e = 0; e < 4; ++e) tl->scheduleAt(2 + e * 1e-3, owner, [] {});
  }
  benchmark::DoNotOptimize(tl->pendingCount());
}
BENCHMARK(BM_CancelOwner)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
