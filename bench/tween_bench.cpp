// Per-frame cost of N running move tweens: our service (writing into scene objects), tweeny
// doing the same easing into a plain array (one 3-float tween per object, and three 1-float
// tweens per object), and a plain loop as the floor. "per_tween" is time per tween per frame.
#include <benchmark/benchmark.h>
#include <tweeny.h>

#include <vector>

#include "platform/engine.h"
#include "platform/scene/world.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// In milliseconds: at 16 a step, a tween needs 62.5 million steps to end, so each timed step does
// the full easing work.
constexpr uint32_t kLongMs = 1000u * 1000u * 1000u;  // never finishes during a run

// kIsRate divides the tween updates by the elapsed time and kInvert flips that to seconds per
// update: 1000 iterations of 100 tweens in 1 ms give 10 ns.
void perTween(benchmark::State& state, int64_t n) {
  state.counters["per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations() * n), benchmark::Counter::kIsRate |
                                                                          benchmark::Counter::kInvert);
}

// x runs from -8 to 8 and y from -5 to 5; as 17 and 11 share no factor, a pair repeats only after
// 187 objects.
rt::Vec3 target(int i) { return {static_cast<float>(i % 17) - 8.0f, static_cast<float>(i % 11) - 5.0f, 0}; }

void BM_Service(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  rt::Engine engine;
  std::vector<rt::Obj> objs;
  for (int i = 0; i < n; ++i) objs.push_back(engine.world().create(std::to_string(i)));
  for (int i = 0; i < n; ++i) engine.tweens().move(objs[static_cast<size_t>(i)], target(i), 1e6);
  double t = 0;
  for (auto _ : state) {
    t += kFrame;
    // Takes the running time, not a step, so t must keep growing across iterations.
    engine.tweens().applyAt(t);
  }
  benchmark::DoNotOptimize(engine.world().get(objs.back().id())->localPos);
  perTween(state, n);
}

void BM_Tweeny3(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<tweeny::tween<float, float, float>> tw;
  std::vector<rt::Vec3> out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const rt::Vec3 to = target(i);
    tw.push_back(tweeny::from(0.0f, 0.0f, 0.0f).to(to.x, to.y, to.z).during(kLongMs).via(tweeny::easing::quadraticOut));
  }
  for (auto _ : state) {
    for (size_t i = 0; i < tw.size(); ++i) {
      // The integer argument selects tweeny's step by milliseconds; a float would be taken as a
      // share of the whole duration.
      const auto& v = tw[i].step(16);
      out[i] = {v[0], v[1], v[2]};
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(out.data());
  perTween(state, n);
}

void BM_Tweeny1x3(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<tweeny::tween<float>> tw;
  std::vector<rt::Vec3> out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const rt::Vec3 to = target(i);
    // Pushes x, y, z in turn, so object i owns tweens 3i to 3i + 2; the timed loop indexes by that
    // order.
    for (float v : {to.x, to.y, to.z})
      tw.push_back(tweeny::from(0.0f).to(v).during(kLongMs).via(tweeny::easing::quadraticOut));
  }
  for (auto _ : state) {
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = {tw[3 * i].step(16), tw[3 * i + 1].step(16), tw[3 * i + 2].step(16)};
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(out.data());
  // Counts objects, not the 3n single-float tweens, so the figure compares with the other
  // benchmarks per moved object.
  perTween(state, n);
}

// The floor: the same easing and lerp over flat arrays, no ids, no checks.
void BM_PlainLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  struct Item { double start, inv; float from[3], to[3]; };
  std::vector<Item> items;
  std::vector<rt::Vec3> out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const rt::Vec3 to = target(i);
    // inv is one over the duration, matching the 1e6 given to the service, so the loop multiplies
    // instead of dividing.
    items.push_back({0, 1e-6, {0, 0, 0}, {to.x, to.y, to.z}});
  }
  double t = 0;
  for (auto _ : state) {
    t += kFrame;
    for (size_t i = 0; i < items.size(); ++i) {
      const Item& it = items[i];
      float k = static_cast<float>((t - it.start) * it.inv);
      // Quadratic ease-out, held at 1 once the time is up: t = 500000 gives k = 0.5, eased to
      // 0.75.
      k = k < 1 ? k * (2 - k) : 1;
      out[i] = {it.from[0] + (it.to[0] - it.from[0]) * k, it.from[1] + (it.to[1] - it.from[1]) * k,
                it.from[2] + (it.to[2] - it.from[2]) * k};
    }
    // Makes the compiler treat memory as read here, so each frame's writes to out stay in the
    // measured work.
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(out.data());
  perTween(state, n);
}

}  // namespace

BENCHMARK(BM_Service)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Tweeny3)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Tweeny1x3)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PlainLoop)->Arg(100)->Arg(1000)->Arg(10000);

BENCHMARK_MAIN();
