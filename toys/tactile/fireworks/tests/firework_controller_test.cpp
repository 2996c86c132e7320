// The fireworks: a lifted finger bursts one idle firework where it left the
// screen, a held finger drags the trail, the tutorial hand goes after the
// first touched frames.
#include "toys/tactile/fireworks/firework_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"

namespace toys {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Runs the controller in a bare scene with injected touches and checks which objects are active
// and where they stand. The fireworks here are plain objects without the components that replay
// and hide them, so one that has burst stays active, and the tests use that to count bursts and to
// run out of idle ones. Touches are injected before the frame that should see them. The struct
// keeps raw pointers into the scene, valid as long as the harness holds it.
struct FireworkScene {
  FireworkController* controller = nullptr;
  std::vector<GameObject*> fireworks;
  GameObject* trail = nullptr;
  GameObject* hand = nullptr;
};

FireworkScene BuildFireworks(engine::testing::Harness& h, int count) {
  engine::Scene& scene = h.engine().CreateScene("Firework");
  GameObject& cam = scene.Create("Main Camera");
  // Camera::main() finds the camera by this tag; without it a lift would log a warning and burst
  // nothing.
  cam.SetTag("MainCamera");
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 8;
  cam.transform().SetPosition({0, 0, -10});

  FireworkScene s;
  GameObject& root = scene.Create("FireworkController");
  s.controller = &root.AddComponent<FireworkController>();
  for (int i = 0; i < count; ++i) {
    GameObject& f = scene.Create("Firework" + std::to_string(i));
    f.SetActive(false);
    s.fireworks.push_back(&f);
    s.controller->FireworkParticles.push_back(&f);
  }
  s.trail = &scene.Create("Trail");
  s.trail->SetActive(false);
  s.controller->Trail = s.trail;
  s.hand = &scene.Create("Hand");
  // Hidden, so a hand seen after the first frame was shown by the controller's Start.
  s.hand->SetActive(false);
  s.controller->tutorialHand = s.hand;
  return s;
}

// Uses the same conversion as the controller, so the tests check the screen point and the depth it
// chose, not the camera's arithmetic.
Vector3 WorldAt(Vector2 screen, float depth) {
  return engine::Camera::main()->ScreenToWorldPoint({screen.x, screen.y, depth});
}

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

int Active(const FireworkScene& s) {
  int n = 0;
  for (GameObject* f : s.fireworks) n += f->activeSelf() ? 1 : 0;
  return n;
}

class Fireworks : public ::testing::Test {
 protected:
  engine::InputInjector& In() { return h.engine().inputInjector(); }
  // A finger down at `from`, moved to `to` over `frames` frames, lifted there.
  void Stroke(Vector2 from, Vector2 to, int frames = 6) {
    // A frame runs after each injection so that the controller sees every phase. With the default
    // 6 moves a stroke spans 8 touched frames, enough to end the tutorial.
    In().TouchDown(0, from);
    h.Frame();
    for (int i = 1; i <= frames; ++i) {
      // The cast avoids integer division, which would give 0 for each step but the last.
      In().TouchMove(0, from + (to - from) * (static_cast<float>(i) / frames));
      h.Frame();
    }
    In().TouchUp(0, to);
    h.Frame();
  }
  engine::testing::Harness h;
};

TEST_F(Fireworks, ALiftBurstsExactlyOneFireworkAtTheLiftPoint) {
  FireworkScene s = BuildFireworks(h, 8);
  h.Frame();
  const Vector2 lift{700, 1300};
  Stroke({300, 500}, lift);
  ASSERT_EQ(Active(s), 1);
  ASSERT_GE(s.controller->particleIndex, 0);
  GameObject* burst = s.fireworks[s.controller->particleIndex];
  EXPECT_TRUE(burst->activeSelf()) << "particleIndex names the one that burst";
  ExpectNear(burst->transform().position(), WorldAt(lift, FireworkController::kBurstDepth));
  EXPECT_FALSE(s.trail->activeSelf()) << "the lift hides the trail";

  // A second lift picks another idle one.
  Stroke({100, 100}, {200, 200});
  EXPECT_EQ(Active(s), 2);
  // Ten frames with no finger down show that the burst belongs to the frame of the lift and does
  // not repeat.
  h.Frames(10);
  EXPECT_EQ(Active(s), 2) << "frames without a touch burst nothing";
}

TEST_F(Fireworks, AHeldMovingFingerDragsTheTrailAndBurstsNothing) {
  struct Case {
    const char* name;
    double frame_dt;
    // Worked out as frame time x 200, capped at 1: 1/60 s gives 3.3 and so 1, 5 ms gives exactly
    // 1, and 1 ms gives 0.2.
    float fraction;  // of the way to the finger in one frame
  } cases[] = {
      {"60 frames a second: it jumps to the finger", 1.0 / 60, 1.f},
      {"5 ms frames: it jumps", 0.005, 1.f},
      {"1 ms frames: a fifth of the way", 0.001, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::HarnessOptions o;
    o.frame_dt = c.frame_dt;
    engine::testing::Harness hh(o);
    FireworkScene s = BuildFireworks(hh, 4);
    hh.Frame();
    auto& in = hh.engine().inputInjector();
    in.TouchDown(0, {200, 300});
    hh.Frame();  // began: nothing yet
    EXPECT_FALSE(s.trail->activeSelf());
    // Moving to the same point keeps the finger down without travel, which is already enough to
    // show the trail.
    in.TouchMove(0, {200, 300});
    hh.Frame();  // held still
    ASSERT_TRUE(s.trail->activeSelf());
    // Read back and not assumed to be at the finger, because at 1 ms frames the trail has covered
    // just a fifth of the way so far.
    const Vector3 at = s.trail->transform().position();
    const Vector2 to{800, 1500};
    in.TouchMove(0, to);
    hh.Frame();
    const Vector3 target = WorldAt(to, FireworkController::kTrailDepth);
    ExpectNear(s.trail->transform().position(), at + (target - at) * c.fraction);
    EXPECT_EQ(Active(s), 0) << "no burst while the finger is down";
  }
}

TEST_F(Fireworks, ALiftWithEveryFireworkBurstingIsHarmless) {
  FireworkScene s = BuildFireworks(h, 2);
  h.Frame();
  // Two strokes use up both fireworks, so the third finds none idle.
  Stroke({100, 100}, {150, 150});
  Stroke({500, 500}, {550, 550});
  ASSERT_EQ(Active(s), 2);
  const Vector3 a = s.fireworks[0]->transform().position();
  const Vector3 b = s.fireworks[1]->transform().position();
  const int last = s.controller->particleIndex;
  Stroke({900, 1700}, {950, 1750});
  EXPECT_EQ(Active(s), 2);
  // particleIndex still names the last real burst, since a lift with nothing idle leaves it alone.
  EXPECT_EQ(s.controller->particleIndex, last);
  ExpectNear(s.fireworks[0]->transform().position(), a);
  ExpectNear(s.fireworks[1]->transform().position(), b);
  EXPECT_FALSE(s.trail->activeSelf());

  // No fireworks at all: the same.
  engine::testing::Harness empty;
  FireworkScene none = BuildFireworks(empty, 0);
  empty.Frame();
  empty.engine().inputInjector().TouchDown(0, {10, 10});
  empty.Frame();
  empty.engine().inputInjector().TouchUp(0, {10, 10});
  empty.Frame();
  // Still the initial value, as nothing was ever picked.
  EXPECT_EQ(none.controller->particleIndex, -1);
}

TEST_F(Fireworks, TheTutorialHandGoesOnTheFifthTouchedFrameAndStaysGone) {
  FireworkScene s = BuildFireworks(h, 4);
  h.Frame();
  ASSERT_TRUE(s.hand->activeSelf()) << "shown while the key is absent";
  In().TouchDown(0, {400, 400});
  // The first pass sees the finger come down, which counts as a touched frame too. Each pass then
  // injects the move for the next frame, so the fifth touched frame is the one after the loop.
  for (int frame = 1; frame <= 4; ++frame) {
    h.Frame();
    EXPECT_TRUE(s.hand->activeSelf()) << "touched frame " << frame;
    In().TouchMove(0, {400, 400.f + frame});
  }
  h.Frame();
  EXPECT_FALSE(s.hand->activeSelf()) << "touched frame 5";
  EXPECT_TRUE(engine::Prefs::HasKey(FireworkController::kTutorialKey));
  EXPECT_EQ(engine::Prefs::GetInt(FireworkController::kTutorialKey, -1), 0);
  // Lifts the finger so that the second scene starts without a touch.
  In().TouchUp(0, {400, 405});
  h.Frame();

  // The next visit keeps it hidden.
  FireworkScene again = BuildFireworks(h, 4);
  // Shown on purpose: the saved key must make Start hide it, which a hand that was already hidden
  // could not prove.
  again.hand->SetActive(true);
  h.Frame();
  EXPECT_FALSE(again.hand->activeSelf());
}

TEST_F(Fireworks, FramesWithoutATouchCountNothingForTheTutorial) {
  FireworkScene s = BuildFireworks(h, 4);
  // Far more than the five touched frames that would end the tutorial, so idle time is clearly not
  // counted.
  h.Frames(30);
  EXPECT_EQ(s.controller->IndexCount, 0);
  EXPECT_TRUE(s.hand->activeSelf());
  EXPECT_EQ(s.controller->countdown.placement, "FireWork_GamePlay");
  EXPECT_FALSE(s.controller->countdown.counted());
}

}  // namespace
}  // namespace toys
