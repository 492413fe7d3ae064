// How the runtime's per-frame costs grow with the size of a scene: 100, 1k, 10k and 100k of
//   objects    sprites drawn into the render list, a third of them moving (tweened)
//   tweens     running tweens whose completions are spread over the frames (each completion
//              starts its object's next tween, so the count holds)
//   particles  live particles of looping emitters
//   shapes     collision shapes in a field that grows with their number (constant density),
//              a third of them moving, so contacts begin and end every frame
//   damage     the damage of a frame against the last, a third of the sprites moving
//   walk       the anchor: one bare walk over the objects of the objects sweep, which every
//              per-frame pass over the scene pays at least once (its growth is the memory's)
// It prints the cost per item per frame and how much it grew from 1k to 100k (linear is 1x).
// Plain timing of whole engine frames on a fixed step; each size runs a warm-up batch, then five
// batches of frames, each until 0.15 s has passed (at least two frames), so the slow sizes stay
// short.
//   scale_bench [--only SWEEP] [SIZES...]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/damage.h"
#include "platform/scene/active_walk.h"
#include "platform/engine.h"
#include "platform/input/input_frame.h"
#include "platform/base/letterbox.h"
#include "platform/scene/object.h"
#include "platform/time/tween_service.h"
#include "platform/scene/world.h"

namespace {

constexpr double kDt = 1.0 / 60;
constexpr double kMinSeconds = 0.15;
constexpr int kMinFrames = 2, kMaxFrames = 240, kBatches = 5;
constexpr int kW = 1280, kH = 720;

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// A cheap, fixed spread of numbers in [0, 1).
float spread(int i, int salt) {
  uint32_t x = static_cast<uint32_t>(i) * 2654435761u + static_cast<uint32_t>(salt) * 40503u;
  x ^= x >> 15;
  x *= 2246822519u;
  x ^= x >> 13;
  return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0x1000000);
}

struct Scene {
  std::unique_ptr<rt::Engine> engine = std::make_unique<rt::Engine>();
  std::function<double()> step;  // one frame; the seconds of the part measured
  int items = 0;                 // what the frame works on, where it is not the size asked for

  Scene() {
    std::string error;
    // The game's art, so sprites and particles draw as in a real scene.
    if (!engine->assets().scan(COOKGAME_ASSET_DIR, error)) std::fprintf(stderr, "scale bench: %s\n", error.c_str());
  }
};

constexpr const char* kImage = "particle_dot";

rt::Vec3 at(int i, float side) {
  return {(spread(i, 1) - 0.5f) * side, (spread(i, 2) - 0.5f) * side, 0};
}

// Sprites on screen, every third one moving to and fro for the whole run.
std::vector<rt::Obj> sprites(rt::Engine& e, int n) {
  std::vector<rt::Obj> out;
  for (int i = 0; i < n; ++i) {
    rt::Obj o = e.world().create("o" + std::to_string(i));
    o.setPosition(at(i, 8));
    rt::Sprite s;
    s.image = kImage;
    s.size = {0.1f, 0.1f};
    e.world().get(o.id())->sprite = s;
    if (i % 3 == 0) e.tweens().move(o, at(i + n, 8), 1e6);
    out.push_back(o);
  }
  return out;
}

void frame(rt::Engine& e) { e.frame(kDt, rt::InputFrame{}); }

// The whole engine frame, timed.
std::function<double()> timedFrame(rt::Engine& e) {
  return [&e] {
    const double t0 = now();
    frame(e);
    return now() - t0;
  };
}

Scene objects(int n) {
  Scene s;
  sprites(*s.engine, n);
  s.step = timedFrame(*s.engine);
  return s;
}

// Each object's tween starts the next one when it ends. The first ones end spread over the
// first second, so completions come in every frame from the start; later ones last 0.5 to 1.5 s.
// A chain's state lives with the scene and its callback holds only a pointer to it, as a
// component's callback holds `this`: a callback holding the whole state would be too big for
// std::function to keep inline, and the bench would time its own heap.
struct Link {
  rt::Engine* engine;
  rt::Obj o;
  int i, round;
};

void chain(Link& l) {
  const double seconds = l.round == 0 ? 0.01 + spread(l.i, l.round) : 0.5 + spread(l.i, l.round);
  l.engine->tweens().move(l.o, at(l.i + l.round, 8), seconds).onComplete(nullptr, [&l] {
    ++l.round;
    chain(l);
  });
}

Scene tweens(int n) {
  Scene s;
  s.engine->setRenderEnabled(false);
  auto links = std::make_shared<std::vector<Link>>();
  links->reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) links->push_back({s.engine.get(), s.engine->world().create("t" + std::to_string(i)), i, 0});
  for (Link& l : *links) chain(l);
  s.step = [step = timedFrame(*s.engine), links] { return step(); };
  return s;
}

// Emitters of up to 1000 live particles each (one second of life at 1000 a second).
Scene particles(int n) {
  Scene s;
  constexpr int kPerEmitter = 1000;
  for (int left = n, i = 0; left > 0; left -= kPerEmitter, ++i) {
    rt::Obj o = s.engine->world().create("p" + std::to_string(i));
    o.setPosition(at(i, 8));
    rt::ParticleEffect fx;
    fx.cfg.rate = static_cast<float>(std::min(left, kPerEmitter));
    fx.cfg.lifetime = 1;
    fx.cfg.image = kImage;
    s.engine->world().get(o.id())->particles = fx;
    o.playParticles();
  }
  for (int k = 0; k < 75; ++k) frame(*s.engine);  // emission and death in balance
  // The runtime caps the particles alive in a scene: count those that are.
  for (int i = 0; i * kPerEmitter < n; ++i)
    if (const rt::GameObject* g = s.engine->world().get(s.engine->world().find("p" + std::to_string(i)).id()))
      s.items += static_cast<int>(g->particles->live.size());
  s.step = timedFrame(*s.engine);
  return s;
}

Scene shapes(int n) {
  Scene s;
  s.engine->setRenderEnabled(false);
  const float side = std::sqrt(static_cast<float>(n)) * 0.5f;  // about one shape per 0.25 units²
  for (int i = 0; i < n; ++i) {
    rt::Obj o = s.engine->world().create("s" + std::to_string(i));
    o.setPosition(at(i, side));
    o.addBoxShape({0.2f, 0.2f});
    if (i % 3 == 0) s.engine->tweens().move(o, at(i + n, side), 1e6);
  }
  s.step = timedFrame(*s.engine);
  return s;
}

Scene damage(int n) {
  Scene s;
  sprites(*s.engine, n);
  auto tracker = std::make_shared<rt::DamageTracker>();
  auto box = std::make_shared<rt::Letterbox>(kW, kH, kW, kH);
  frame(*s.engine);
  tracker->update(s.engine->renderList(), *box, kW, kH);
  // The engine's frame runs outside the measure: only the tracker's update is timed.
  s.step = [&e = *s.engine, tracker, box] {
    frame(e);
    const double t0 = now();
    tracker->update(e.renderList(), *box, kW, kH);
    return now() - t0;
  };
  return s;
}

Scene walk(int n) {
  Scene s;
  sprites(*s.engine, n);
  frame(*s.engine);
  s.step = [&e = *s.engine] {
    const double t0 = now();
    size_t drawn = 0;
    rt::forEachActive(e.world(), [&](rt::ObjectId, const rt::GameObject& g) { drawn += g.sprite ? 1 : 0; });
    const double spent = now() - t0;
    if (drawn == 0) std::fprintf(stderr, "scale bench: nothing walked\n");
    return spent;
  };
  return s;
}

// Microseconds per frame of the measured part of `step`: the median of a few batches, so one
// batch that another process or a frequency change disturbed does not decide the figure.
double perFrameUs(Scene& s) {
  std::vector<double> batches;
  for (int b = -1; b < kBatches; ++b) {
    int frames = 0;
    double spent = 0;
    while (frames < kMinFrames || (spent < kMinSeconds && frames < kMaxFrames)) {
      spent += s.step();
      ++frames;
    }
    if (b >= 0) batches.push_back(spent * 1e6 / frames);  // the first batch only warms up
  }
  std::nth_element(batches.begin(), batches.begin() + kBatches / 2, batches.end());
  return batches[kBatches / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  std::string only;  // one sweep, for profiling it alone
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--only" && i + 1 < argc) only = argv[++i];
    else sizes.push_back(std::max(1, std::atoi(argv[i])));
  }
  if (sizes.empty()) sizes = {100, 1000, 10000, 100000};
  struct Sweep { const char* name; Scene (*make)(int); bool anchor = false; };
  const Sweep sweeps[] = {{"objects", objects}, {"tweens", tweens}, {"particles", particles},
                          {"shapes", shapes}, {"damage", damage},
                          {"walk", walk, true}};
  std::printf("%-10s %8s %14s %16s\n", "sweep", "items", "us per frame", "ns per item");
  const double wall = now();
  for (const Sweep& sw : sweeps) {
    if (!only.empty() && only != sw.name) continue;
    std::map<int, double> perItem;
    for (int n : sizes) {
      Scene s = sw.make(n);
      const double us = perFrameUs(s);
      const int items = s.items > 0 ? s.items : n;
      perItem[n] = us * 1000 / items;
      std::printf("%-10s %8d %14.1f %16.1f\n", sw.name, items, us, perItem[n]);
      std::fflush(stdout);
    }
    if (perItem.count(1000) && perItem.count(100000))
      std::printf("%-10s growth of the per-item cost from 1k to 100k: %.2fx %s\n", sw.name,
                  perItem[100000] / perItem[1000], sw.anchor ? "(anchor)" : "(goal <= 2)");
  }
  std::printf("total %.1f s\n", now() - wall);
  return 0;
}
