// One Engine::frame of runtime work for a kitchen-sized scene: 300 objects (sprites, some with
// collision shapes, a few groups), 100 tweens running as chains that restart from their own
// completions, two particle effects and an animator, render list on.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/scene/world.h"

namespace {

std::string fixtureAssets() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/fixtures/platform/assets").string();
}

struct Scene {
  rt::Engine engine;
  std::vector<rt::Obj> objs;
  std::function<void(size_t)> chain;

  explicit Scene(int shapes) {
    std::string error;
    if (!engine.assets().scan(fixtureAssets(), error)) std::fprintf(stderr, "assets: %s\n", error.c_str());
    rt::World& w = engine.world();
    std::vector<rt::Obj> groups;
    for (int g = 0; g < 10; ++g) groups.push_back(w.create(std::string("group").append(std::to_string(g))));
    for (int i = 0; i < 290; ++i) {
      rt::Obj parent = i < 150 ? groups[static_cast<size_t>(i % 10)] : rt::Obj{};
      rt::Obj o = w.create(std::string("item").append(std::to_string(i)), parent);
      o.setLocalPosition({static_cast<float>(i % 20) * 0.4f - 4, static_cast<float>(i / 20) * 0.4f - 3, 0});
      rt::GameObject& g = *w.get(o.id());
      g.sprite = rt::Sprite{};
      g.sprite->image = i % 3 ? "box" : "wide";
      g.sprite->order = i % 7;
      if (i < 290 && i % (290 / shapes) == 0) o.addBoxShape({0.35f, 0.35f});
      objs.push_back(o);
    }
    for (int p = 0; p < 2; ++p) {
      rt::GameObject& g = *w.get(objs[static_cast<size_t>(p)].id());
      g.particles = rt::ParticleEffect{};
      g.particles->cfg.rate = 30;
      g.particles->cfg.loop = true;
      objs[static_cast<size_t>(p)].playParticles();
    }
    rt::GameObject& a = *w.get(objs[2].id());
    a.animator = rt::Animator{};
    rt::AnimClip clip;
    clip.frames = {"box", "wide"};
    clip.scale = {rt::AnimKey{0, {1}}, rt::AnimKey{1, {1.2f}}};
    a.animator->clips.push_back(clip);
    objs[2].setAnimatorEnabled(true);

    // 100 tweens that keep going: each step starts the next from its completion.
    chain = [this](size_t i) {
      rt::Obj o = objs[150 + i];
      const float dur = 0.5f + static_cast<float>(i % 5) * 0.25f;
      switch (i % 3) {
        case 0: engine.tweens().moveX(o, -o.position().x, dur).onComplete(nullptr, [this, i] { chain(i); }); break;
        case 1: engine.tweens().rotate(o, o.rotation() + 90, dur).onComplete(nullptr, [this, i] { chain(i); }); break;
        default:
          engine.tweens().scale(o, o.localScale().x > 1 ? 1.0f : 1.5f, dur).onComplete(nullptr, [this, i] { chain(i); });
      }
    };
    for (size_t i = 0; i < 100; ++i) chain(i);
  }
};

void BM_Frame(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)));
  for (int i = 0; i < 60; ++i) s.engine.frame(1.0 / 60.0, {});  // warm: particles in the air
  for (auto _ : state) s.engine.frame(1.0 / 60.0, {});
  int shapes = 0;
  for (const rt::Obj& o : s.engine.world().all()) shapes += o.shape() ? 1 : 0;
  state.counters["shapes"] = shapes;
  state.counters["objects"] = static_cast<double>(s.engine.world().objectCount());
  state.counters["tweens"] = static_cast<double>(s.engine.tweens().activeCount());
  state.counters["drawn"] = static_cast<double>(s.engine.renderList().world.size());
}

}  // namespace

// A kitchen scene holds a couple of dozen shapes; the second size shows how contacts scale.
BENCHMARK(BM_Frame)->Arg(24)->Arg(72)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
