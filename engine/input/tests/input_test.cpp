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

}  // namespace
}  // namespace engine
