// The fixture scene plays as a toy scene would: the cube turns under a drag
// and changes colour on a tap, the pendulum ticks, the shuttle runs between
// its ends with its follower behind, and the lamp's balls float inside it.
#include "toys/tactile/base/content/fixture_scene.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/physics2d/joints2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"
#include "toys/tactile/base/motion.h"

namespace toys {
namespace {

using engine::GameObject;
using engine::Vector3;

// Boots the fixture scene for each test. The log capture is declared ahead of the harness, so it
// is already in place while the scene loads and outlasts the engine.
class FixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.engine().SetBuildList({{fixture::kSceneName, fixture::BuildToyBaseFixture}});
    h.Boot();
  }
  GameObject& Find(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go;
  }
  engine::LogCapture log;
  engine::testing::Harness h;
};

TEST_F(FixtureTest, TheCubeTurnsUnderADragAndChangesColourOnATap) {
  GameObject& cube = Find(fixture::kCube);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  Vector3 c = cam->WorldToScreenPoint(cube.transform().position());
  // Read afresh at each call, so the comparisons see the material as it is at that moment.
  auto colour = [&] { return cube.GetComponent<engine::MeshRenderer>()->material().color(); };
  engine::Color before = colour();
  engine::Quaternion start = cube.transform().rotation();
  h.Drag({c.x, c.y}, {c.x + 150, c.y}, 0.4);
  // Compares whole rotations, so the test does not depend on which axis the drag turns the cube
  // about.
  EXPECT_GT(engine::Quaternion::Angle(start, cube.transform().rotation()), 20.f);
  EXPECT_EQ(colour(), before) << "a drag is no tap";
  h.Frames(2);
  h.Tap({c.x, c.y});
  EXPECT_NE(colour(), before);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(FixtureTest, ThePendulumTicksTheShuttleRunsAndTheBallsFloatInTheLamp) {
  GameObject& shuttle = Find(fixture::kShuttle);
  GameObject& follower = Find(fixture::kFollower);
  auto* channel = Find(fixture::kSounds).GetComponent<engine::AudioSource>();
  auto* effector = Find(fixture::kLamp).GetComponent<engine::AreaEffector2D>();
  ASSERT_NE(effector, nullptr);
  // The position bounds start inverted, so the first frame replaces both. The lamp's start at 0
  // instead, so the later sign checks pass only if the force really went both ways.
  float lo = 100, hi = -100, lamp_lo = 0, lamp_hi = 0, ball_lo = 100, ball_hi = -100;
  for (int i = 0; i < 60 * 8; ++i) {
    h.Frame();
    float x = shuttle.transform().position().x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    lamp_lo = std::min(lamp_lo, effector->forceMagnitude);
    lamp_hi = std::max(lamp_hi, effector->forceMagnitude);
    // The follower trails the shuttle, never far behind.
    EXPECT_LT(std::fabs(follower.transform().position().x - x), 1.5f);
    // Every ball is checked in every frame: x within 2.1 of the centre and y within 2.5 of -4.9,
    // so one that escapes even briefly fails the test.
    for (int b = 0; b < fixture::kBallCount; ++b) {
      Vector3 p = Find("Ball" + std::to_string(b)).transform().position();
      EXPECT_LT(std::fabs(p.x), 2.1f);
      EXPECT_GT(p.y, -4.9f - 2.5f);
      EXPECT_LT(p.y, -4.9f + 2.5f);
      ball_lo = std::min(ball_lo, p.y);
      ball_hi = std::max(ball_hi, p.y);
    }
  }
  // The position is sampled once a frame and can miss the exact turning point, hence the 0.05
  // margin.
  EXPECT_NEAR(lo, -3.3f, 0.05f);
  EXPECT_NEAR(hi, 3.3f, 0.05f);
  EXPECT_GT(channel->playCount(), 4) << "the pendulum ticks";
  EXPECT_LT(lamp_lo, 0);
  EXPECT_GT(lamp_hi, 0);
  // The two heights are shared by all balls, so this measures the spread of the whole group over
  // the run and not one ball's travel.
  EXPECT_GT(ball_hi - ball_lo, 2.f) << "the field lifts and drops the balls";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  // Warnings count too, so the scene must load and play through the 8 s without either kind of
  // message.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace toys
