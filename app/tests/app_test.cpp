// The build list boots headless with no error.
#include <gtest/gtest.h>

#include "app/build_list.h"
#include "engine/testing/harness.h"

namespace {

TEST(App, BootsTheFirstSceneOfTheBuildListWithNoError) {
  engine::LogCapture log;
  engine::testing::HarnessOptions o;
  o.build_list = app::MakeBuildList();
  engine::testing::Harness h(o);
  h.Boot();
  h.Advance(1);
  EXPECT_EQ(h.ActiveSceneName(), "StartupScene");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The pop-it scene keeps its fixed place in the build, after the overlay's 26.
TEST(App, TheBuildListHoldsThePopItSceneAtIndex27) {
  engine::BuildList list = app::MakeBuildList();
  ASSERT_GT(list.size(), 27u);
  EXPECT_EQ(list[27].name, "PopItFidget");
}

}  // namespace
