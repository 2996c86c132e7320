#include <gtest/gtest.h>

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
  auto& in = h.engine().input().injector();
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
  auto& in = h.engine().input().injector();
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
  auto& in = h.engine().input().injector();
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

}  // namespace
}  // namespace engine
