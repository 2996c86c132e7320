#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

TEST(Input, MouseDrivesTouchZeroThroughItsPhases) {
  testing::Harness h;
  h.PointerDown({100, 200});
  h.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  h.PointerMove({110, 200});
  h.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 10);
  h.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  h.PointerUp({110, 200});
  h.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  h.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  Input::SetMouseDrivesTouch(false);
  h.PointerDown({1, 1});
  h.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST(Input, APressAndReleaseQueuedTogetherAreSeenOnTwoFrames) {
  testing::Harness h;
  auto& in = h.engine().inputInjector();
  in.TouchDown(3, {5, 5});
  in.TouchUp(3, {5, 5});
  in.Key(KeyCode::Escape, true);
  in.Key(KeyCode::Escape, false);
  h.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  h.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

// A flick queued in one frame: the press is seen where the button went down,
// the release where it came up, and the pointer's later moves on later frames.
TEST(Input, PressesAndReleasesAreSeenWhereTheyHappenedWhenThePointerMovesOnInTheSameFrame) {
  testing::Harness h;
  auto& in = h.engine().inputInjector();
  in.MouseMove({10, 10});
  in.MouseButton(0, true);
  in.MouseMove({60, 10});
  h.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), (Vector3{10, 10, 0}));
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10, 10}));
  in.MouseMove({200, 10});
  in.MouseButton(0, false);
  in.MouseMove({400, 10});  // the hand goes on moving after the release
  h.Frame();
  EXPECT_EQ(Input::mousePosition(), (Vector3{200, 10, 0}));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{200, 10}));
  h.Frame();
  EXPECT_EQ(Input::mousePosition(), (Vector3{400, 10, 0}));
  EXPECT_EQ(Input::touchCount(), 0);

  // A finger: its first move waits for the frame after it touched down; a new
  // touch of the same finger waits for the frame after the last one ended.
  in.TouchDown(1, {5, 5});
  in.TouchMove(1, {50, 5});
  h.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{5, 5}));
  in.TouchUp(1, {80, 5});
  in.TouchDown(1, {300, 300});
  h.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{80, 5}));
  h.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{300, 300}));
}

TEST(Input, AxesKeysAndAccelerometer) {
  testing::Harness h;
  auto& in = h.engine().inputInjector();
  in.SetAxis("Horizontal", 0.5f);
  in.Key(KeyCode::UpArrow, true);
  in.SetAccelerometer({0.1f, -0.2f, -0.9f});
  h.Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
  EXPECT_FLOAT_EQ(Input::acceleration().y, -0.2f);
  EXPECT_EQ(KeyFromName("back"), KeyCode::Escape);
  EXPECT_EQ(KeyFromName("q"), KeyCode::Q);
  EXPECT_EQ(KeyFromName("nonsense"), KeyCode::None);
}

// The right button is touch 1 while the mouse drives touch 0; a held touch 0
// stays put while it is held, so the two fingers part as the mouse moves.
TEST(Input, RightButtonIsTouchOneAndHoldsTouchZeroStill) {
  testing::Harness h;
  auto& in = h.engine().inputInjector();
  struct Seen {
    int finger;
    TouchPhase phase;
    Vector2 position;
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<Seen> touches;
  };
  const std::vector<Step> trace = {
      {"left down",
       [&] {
         h.PointerDown({100, 100});
       },
       {{0, TouchPhase::Began, {100, 100}}}},
      {"right down",
       [&] { in.MouseButton(1, true); },
       {{0, TouchPhase::Stationary, {100, 100}}, {1, TouchPhase::Began, {100, 100}}}},
      {"move",
       [&] {
         h.PointerMove({300, 150});
       },
       {{0, TouchPhase::Stationary, {100, 100}}, {1, TouchPhase::Moved, {300, 150}}}},
      {"rest",
       [] {},
       {{0, TouchPhase::Stationary, {100, 100}}, {1, TouchPhase::Stationary, {300, 150}}}},
      {"right up",
       [&] { in.MouseButton(1, false); },
       {{0, TouchPhase::Moved, {300, 150}}, {1, TouchPhase::Ended, {300, 150}}}},
      {"move",
       [&] {
         h.PointerMove({320, 150});
       },
       {{0, TouchPhase::Moved, {320, 150}}}},
      {"left up",
       [&] {
         h.PointerUp({320, 150});
       },
       {{0, TouchPhase::Ended, {320, 150}}}},
      {"after", [] {}, {}},
  };
  for (const Step& step : trace) {
    SCOPED_TRACE(step.what);
    step.act();
    h.Frame();
    ASSERT_EQ(Input::touchCount(), static_cast<int>(step.touches.size()));
    for (size_t i = 0; i < step.touches.size(); ++i) {
      Touch t = Input::GetTouch(static_cast<int>(i));
      EXPECT_EQ(t.fingerId, step.touches[i].finger);
      EXPECT_EQ(t.phase, step.touches[i].phase);
      EXPECT_EQ(t.position, step.touches[i].position);
    }
  }
  // The right button alone is touch 1 alone; real touches take over from the mouse.
  in.MouseButton(1, true);
  h.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_TRUE(h.engine().input().touchesFromMouse());
  in.TouchDown(4, {10, 10});
  h.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
  EXPECT_FALSE(h.engine().input().touchesFromMouse());
}

// The stand-in reads an upright phone and tilts toward the held arrows at 1 g.
TEST(Input, ArrowKeysStandInForTheAccelerometerWhenAsked) {
  testing::Harness h;
  auto& in = h.engine().inputInjector();
  EXPECT_EQ(Input::acceleration(), (Vector3{0, 0, -1})) << "off in the harness";
  Input::SetAccelerometerFromArrowKeys(true);
  const float d = std::sqrt(0.5f);
  struct Case {
    std::vector<KeyCode> held;
    Vector3 reads;
  } cases[] = {
      {{}, {0, -1, 0}},
      {{KeyCode::LeftArrow}, {-1, 0, 0}},
      {{KeyCode::RightArrow}, {1, 0, 0}},
      {{KeyCode::UpArrow}, {0, 1, 0}},
      {{KeyCode::DownArrow}, {0, -1, 0}},
      {{KeyCode::LeftArrow, KeyCode::UpArrow}, {-d, d, 0}},
      {{KeyCode::RightArrow, KeyCode::DownArrow}, {d, -d, 0}},
      {{KeyCode::LeftArrow, KeyCode::RightArrow}, {0, -1, 0}},
      {{KeyCode::A, KeyCode::W}, {0, -1, 0}},  // only the arrows tilt it
  };
  for (const Case& c : cases) {
    for (KeyCode k : c.held) in.Key(k, true);
    in.SetAccelerometer({5, 5, 5});  // ignored while the stand-in is on
    h.Frame();
    Vector3 a = Input::acceleration();
    EXPECT_NEAR(a.x, c.reads.x, 1e-6f);
    EXPECT_NEAR(a.y, c.reads.y, 1e-6f);
    EXPECT_NEAR(a.z, c.reads.z, 1e-6f);
    EXPECT_NEAR(a.Magnitude(), 1, 1e-6f);
    for (KeyCode k : c.held) in.Key(k, false);
    h.Frame();
  }
}

}  // namespace
}  // namespace engine
