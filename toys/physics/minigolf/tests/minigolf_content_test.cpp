// The authored minigolf green opened from the hub: a putt pulled back as far
// as the screen's bottom edge still shoots, since the touch area grows while
// aiming.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics3d/rigidbody.h"
#include "toys/physics/minigolf/minigolf.h"
#include "toys/tactile/base/kit/room_test.h"

namespace toys::minigolf {
namespace {

TEST(MinigolfContent, APullBackToTheScreensEdgeShootsUpTheGreen) {
  auto hub = kit::testing::OpenRoom("MiniGolf");
  hub->Advance(1);
  auto& h = hub->shell().harness();
  Minigolf* golf = Minigolf::Instance;
  ASSERT_NE(golf, nullptr);
  // Screen pixels, y up; the ball sits a fifth of the way up the screen.
  const float w = engine::Screen::width(), k = engine::Screen::height() / 960.f;
  for (float release : {140.f, 40.f, 5.f}) {
    SCOPED_TRACE(release);
    h.PointerDown({w / 2, 192 * k});
    hub->Frames(2);
    h.PointerMove({w / 2, 120 * k});
    hub->Frames(2);
    h.PointerMove({w / 2, release * k});
    hub->Frames(2);
    ASSERT_TRUE(golf->isOnObject) << "aiming";
    h.PointerUp({w / 2, release * k});
    hub->Frames(2);
    EXPECT_FALSE(golf->isOnObject) << "the release shot";
    EXPECT_GT(golf->pallina->velocity().z, 1.f) << "up the green";
    hub->Advance(3);
  }
}

}  // namespace
}  // namespace toys::minigolf
