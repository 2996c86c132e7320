// Particle systems: emission, clearing, stopping and the frame step.
#include <gtest/gtest.h>

#include "engine/render/particles.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// Runs particle systems for a known number of frames and checks how many particles live and which
// state the system reports. The fixture's frame step is 0.1 seconds, so ten frames are one second
// and the counts can be worked out by hand. Its helper makes systems that emit nothing over time,
// so particles come only from a direct call, a burst or a rate that the test sets.
testing::HarnessOptions Options(int width, int height, double dt = 1.0 / 60.0, uint64_t seed = 1) {
  testing::HarnessOptions o;
  o.screen_width = width;
  o.screen_height = height;
  o.frame_dt = dt;
  o.seed = seed;
  return o;
}

class ParticlesTest : public ::testing::Test {
 protected:
  ParticleSystem& Make(const char* name, Transform* parent = nullptr, bool play_on_awake = false) {
    // The scope stays open until the return, so both settings below are made inside it. The
    // play-on-awake test expects the system to be playing as soon as this helper is done.
    Engine::BuildScope scope(h.engine());
    auto& ps = scene.Create(name, parent).AddComponent<ParticleSystem>();
    ps.main.playOnAwake = play_on_awake;
    ps.emission.rateOverTime = 0;
    return ps;
  }
  testing::Harness h{Options(1080, 1920, 0.1)};
  Scene& scene = h.engine().CreateScene("T");
};

TEST_F(ParticlesTest, EmitClearAndChildren) {
  auto& parent = Make("Parent");
  auto& child = Make("Child", &parent.transform());
  parent.Emit(5);
  child.Emit(3);
  EXPECT_EQ(parent.particleCount(), 5);
  parent.main.maxParticles = 7;
  // Only 2 of the 10 fit under the limit of 7; the rest are dropped without an error.
  parent.Emit(10);
  EXPECT_EQ(parent.particleCount(), 7);  // capped
  parent.Clear(false);
  EXPECT_EQ(parent.particleCount(), 0);
  EXPECT_EQ(child.particleCount(), 3);
  parent.Emit(2);
  parent.Clear();  // with children
  EXPECT_EQ(parent.particleCount(), 0);
  EXPECT_EQ(child.particleCount(), 0);
}

TEST_F(ParticlesTest, PlayEmitsAtTheRateAndParticlesDieAfterTheirLifetime) {
  auto& ps = Make("P");
  ps.emission.rateOverTime = 10;
  // Lies between two frame times, so no particle reaches its end exactly on a step.
  ps.main.startLifetime = 0.55f;
  ps.main.loop = true;
  EXPECT_FALSE(ps.isPlaying());
  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  h.Frames(3);  // 0.3 s
  EXPECT_EQ(ps.particleCount(), 3);
  h.Frames(7);  // 1 s: only the last ~0.55 s of particles live
  // Ten particles were emitted by now, and those younger than 0.55 s remain. The range allows for
  // where within a frame a particle is born.
  EXPECT_GE(ps.particleCount(), 5);
  EXPECT_LE(ps.particleCount(), 6);
  ps.Stop();
  EXPECT_TRUE(ps.isPlaying());  // until the living particles die
  EXPECT_FALSE(ps.isEmitting());
  // 0.6 s is longer than a lifetime, so even the youngest particle is gone and playing ends with
  // it.
  h.Frames(6);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticlesTest, StopAndClearEndsAtOnceAndBurstsFireOncePerCycle) {
  auto& ps = Make("P");
  ps.main.duration = 1;
  ps.main.loop = false;
  ps.main.startLifetime = 10;
  // Pairs of time and count. After 0.3 s only the burst at 0 has fired, giving 4. After 1.2 s the
  // one at 0.45 has added 2, and the single cycle of 1 s is over.
  ps.emission.bursts = {{0.f, 4}, {0.45f, 2}};
  ps.Play();
  h.Frames(3);
  EXPECT_EQ(ps.particleCount(), 4);
  h.Frames(9);
  EXPECT_EQ(ps.particleCount(), 6);
  EXPECT_FALSE(ps.isEmitting());
  // Emission has ended, but particles with a lifetime of 10 s keep the system playing until it is
  // cleared.
  EXPECT_TRUE(ps.isPlaying());
  ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticlesTest, PlayOnAwakeAndGravityAndWorldSpace) {
  auto& ps = Make("P", nullptr, true);
  EXPECT_TRUE(ps.isPlaying());
  ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
  ps.main.startSpeed = 0;
  // Without a shape or a start speed, the particle begins at the emitter and only gravity moves
  // it.
  ps.shape.enabled = false;
  ps.main.gravityModifier = 1;
  ps.transform().SetPosition({5, 0, 0});
  ps.Emit(1);
  h.Frames(1);
  ps.transform().SetPosition({-5, 0, 0});  // world particles stay where they are
  Vector3 p = ps.ParticleWorldPosition(ps.particles()[0]);
  // The speed is updated before the position: -9.81 * 0.1 is the speed and another 0.1 gives the
  // distance, -0.0981. Moving first would leave y at 0 after one frame.
  EXPECT_NEAR(p.y, -9.81f * 0.1f * 0.1f, 1e-4f);
  EXPECT_GT(p.x, 4);
}

// Each run has its own harness, so nothing carries over between runs and the seed is the only
// difference.
TEST_F(ParticlesTest, TheSameSeedGivesTheSameParticles) {
  auto run = [](uint64_t seed) {
    testing::Harness h{Options(1080, 1920, 1.0 / 60.0, seed)};
    Scene& s = h.engine().CreateScene("T");
    auto& ps = s.Create("P").AddComponent<ParticleSystem>();
    // A range makes the start speed depend on the random numbers, so different seeds can show in
    // the result.
    ps.main.startSpeed = ParticleRange(1, 3);
    ps.Emit(4);
    std::vector<float> out;
    for (const auto& p : ps.particles()) out.push_back(p.velocity.Magnitude() + p.position.x);
    return out;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

}  // namespace
}  // namespace engine
