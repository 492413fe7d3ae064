#include <gtest/gtest.h>

#include <cmath>

#include "platform/time/animation_passes.h"
#include "platform/game_time_fixture.h"

namespace {

using rt::Obj;
using rt::ParticleConfig;

class ParticlesTest : public gametime::GameTimeTest {
 protected:
  Obj effect(ParticleConfig cfg, rt::Vec3 pos = {}, Obj parent = {}) {
    Obj o = make("fx", pos, parent);
    rt::ParticleEffect fx;
    fx.cfg = cfg;
    obj(o).particles = fx;
    return o;
  }
  std::vector<rt::Particle>& live(Obj o) { return obj(o).particles->live; }
};

ParticleConfig quiet() {
  ParticleConfig c;
  c.rate = 0;
  c.burst = 0;
  c.loop = false;
  c.lifetime = 10;
  return c;
}

// The burst comes out at once at the emitter's world position, inside the emission box, with
// speeds and directions inside their ranges.
TEST_F(ParticlesTest, BurstSpawnsAtOnceWithinItsRanges) {
  ParticleConfig c = quiet();
  c.burst = 200;
  c.area = {1, 0.5f};
  c.speedMin = 1;
  c.speedMax = 2;
  c.angle = 90;
  c.spread = 60;
  Obj parent = make("pan", {2, 0, 0});
  Obj o = effect(c, {0, 1, 0}, parent);
  o.playParticles();
  ASSERT_EQ(live(o).size(), 200u);
  for (const rt::Particle& p : live(o)) {
    EXPECT_LE(std::abs(p.pos.x - 2), 0.5f);
    EXPECT_LE(std::abs(p.pos.y - 1), 0.25f);
    const float speed = std::hypot(p.vel.x, p.vel.y);
    EXPECT_GE(speed, 1 - 1e-5f);
    EXPECT_LE(speed, 2 + 1e-5f);
    const float deg = std::atan2(p.vel.y, p.vel.x) * 180.0f / 3.14159265f;
    EXPECT_GE(deg, 60 - 1e-3f);
    EXPECT_LE(deg, 120 + 1e-3f);
  }
}

// One play emits rate * duration particles whatever the frame rate, then stops emitting.
TEST_F(ParticlesTest, EmissionCountDoesNotDependOnFrameRate) {
  for (double fps : {30.0, 60.0, 144.0}) {
    SCOPED_TRACE(fps);
    rt::Engine e;
    e.setRenderEnabled(false);
    Obj o = e.world().create("fx");
    rt::ParticleEffect fx;
    fx.cfg = quiet();
    fx.cfg.rate = 20;
    fx.cfg.duration = 1;
    fx.cfg.burst = 3;
    e.world().get(o.id())->particles = fx;
    o.playParticles();
    for (int i = 0; i < static_cast<int>(2 * fps); ++i) e.frame(1.0 / fps, {});
    EXPECT_EQ(o.particles()->live.size(), 23u);
    EXPECT_FALSE(o.particles()->playing);
  }
}

TEST_F(ParticlesTest, ParticlesDieAtTheirLifetime) {
  ParticleConfig c = quiet();
  c.burst = 10;
  c.lifetime = 0.5f;
  Obj o = effect(c);
  o.playParticles();
  runFor(0.375, 8);
  EXPECT_EQ(live(o).size(), 10u);
  runFor(0.125, 8);
  EXPECT_TRUE(live(o).empty());
}

// Stop ends emission; what is in the air lives out its life.
TEST_F(ParticlesTest, StopLetsLiveParticlesFinish) {
  ParticleConfig c = quiet();
  c.rate = 16;
  c.loop = true;
  c.lifetime = 1;
  Obj o = effect(c);
  o.playParticles();
  runFor(2, 8);
  EXPECT_EQ(live(o).size(), 16u);  // steady state: rate * lifetime
  o.stopParticles();
  runFor(0.5, 8);
  EXPECT_EQ(live(o).size(), 8u);
  runFor(0.5, 8);
  EXPECT_TRUE(live(o).empty());
}

// A looping play repeats, with its burst at the start of every cycle.
TEST_F(ParticlesTest, LoopingPlayRepeatsItsBurst) {
  ParticleConfig c = quiet();
  c.burst = 5;
  c.duration = 0.5f;
  c.loop = true;
  Obj o = effect(c);
  o.playParticles();
  runFor(1.25, 8);
  EXPECT_EQ(live(o).size(), 15u);
  EXPECT_TRUE(o.particles()->playing);
}

// Velocity, gravity and age are integrated on game time; time scale 0 holds them.
TEST_F(ParticlesTest, MotionFollowsGameTime) {
  ParticleConfig c = quiet();
  c.burst = 1;
  c.speedMin = c.speedMax = 2;
  c.angle = 0;
  c.spread = 0;
  c.gravity = 4;
  Obj o = effect(c, {1, 0, 0});
  o.playParticles();
  runFor(0.5, 8);
  ASSERT_EQ(live(o).size(), 1u);
  const rt::Particle p = live(o)[0];
  EXPECT_NEAR(p.pos.x, 2, 1e-5f);
  EXPECT_NEAR(p.vel.y, -2, 1e-5f);
  EXPECT_LT(p.pos.y, 0);
  EXPECT_FLOAT_EQ(p.age, 0.5f);
  engine.setTimeScale(0);
  runFor(1, 8);
  EXPECT_EQ(live(o)[0].pos, p.pos);
  EXPECT_EQ(live(o)[0].age, p.age);
}

// A hidden effect neither emits nor moves; its burst comes out once it is shown.
TEST_F(ParticlesTest, HiddenEffectsHold) {
  ParticleConfig c = quiet();
  c.burst = 4;
  c.speedMin = c.speedMax = 1;
  Obj o = effect(c);
  o.setActive(false);
  o.playParticles();
  runFor(0.5, 8);
  EXPECT_TRUE(live(o).empty());
  o.setActive(true);
  runFor(0.125, 8);
  ASSERT_EQ(live(o).size(), 4u);
  const rt::Vec2 before = live(o)[0].pos;
  o.setActive(false);
  runFor(1, 8);
  EXPECT_EQ(live(o)[0].pos, before);
}

TEST_F(ParticlesTest, SameSeedSameParticles) {
  ParticleConfig c = quiet();
  c.rate = 30;
  c.burst = 5;
  c.area = {2, 2};
  Obj a = effect(c), b = effect(c);
  a.playParticles();
  b.playParticles();
  runFor(0.5, 8);
  ASSERT_EQ(live(a).size(), live(b).size());
  for (size_t i = 0; i < live(a).size(); ++i) {
    EXPECT_EQ(live(a)[i].pos, live(b)[i].pos);
    EXPECT_EQ(live(a)[i].vel, live(b)[i].vel);
  }
}

}  // namespace
