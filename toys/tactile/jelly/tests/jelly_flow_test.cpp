// The jelly from the hub, and its Reset: the start-up scene runs again, the
// run's services stay single, and the splash leads back to the hub.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/scene_manager.h"
#include "engine/ui/immediate_gui.h"
#include "shell/ad_manager.h"
#include "shell/analytics_manager.h"
#include "shell/content/scenes.h"
#include "shell/data_controller.h"
#include "shell/hub/entry_scenes.h"
#include "shell/hub/scene_flow.h"
#include "shell/testing/shell_harness.h"
#include "toys/tactile/jelly/content/jelly_scene.h"
#include "toys/tactile/jelly/pull_and_release.h"

namespace jelly::test {
namespace {

std::unique_ptr<shell::testing::ShellHarness> AppHarness() {
  // Naming the build function makes the linker keep its object file, whose static entry registers
  // the toy. Without it the hub might have no jelly to open.
  static const engine::SceneRecipe kLinked = content::BuildJellyPull;
  (void)kLinked;
  engine::BuildList list = shell::content::MakeBuildList(shell::EntryScenes::Registered());
  shell::testing::ShellHarnessOptions so;
  so.startup_extra = shell::content::BuildSplash;
  so.main_menu = list[shell::kMainMenuIndex].recipe;
  // The first two places are the start-up scene and the main menu, which the harness receives
  // through its own options, so copying starts at 2.
  for (size_t i = 2; i < list.size(); ++i) so.scenes.push_back(list[i]);
  return std::make_unique<shell::testing::ShellHarness>(std::move(so));
}

TEST(JellyFlow, ResetRunsTheStartUpSceneAgainWithOneOfEachServiceAndReachesTheHub) {
  auto h = AppHarness();
  h->Boot();
  auto& hh = h->harness();
  ASSERT_TRUE(hh.RunUntil([&] { return h->ActiveSceneName() == shell::kMainMenuSceneName; }, 6));
  hh.Frames(2);
  ASSERT_TRUE(hh.Press("Entry_JellyPull"));
  ASSERT_TRUE(hh.RunUntil([&] { return h->ActiveSceneName() == content::kSceneName; }, 4));
  hh.Advance(1);
  ASSERT_NE(engine::SceneManager::GetSceneByBuildIndex(shell::kGameBarOverlayIndex), nullptr);

  // The Reset button sits under the game bar, not under its home button.
  auto* reset = engine::FindObjectOfType<ResetButton>();
  ASSERT_NE(reset, nullptr);
  engine::Rect r = reset->ScreenRect();
  // The button's own 60 pixels plus the bar's 154, which is unscaled at a screen width of 1080.
  EXPECT_FLOAT_EQ(r.y, 60 + 154);
  const auto& controls = engine::ImmediateGui::Of(h->engine()).controls();
  ASSERT_EQ(controls.size(), 1u);
  EXPECT_EQ(controls[0].label, "Reset");
  engine::Vector2 centre = controls[0].screenRect.center();
  hh.Tap(centre);
  hh.Frames(2);
  // Loading in single mode replaces the toy, so the game bar overlay must be gone as well.
  EXPECT_EQ(h->ActiveSceneName(), shell::kStartupSceneName);
  EXPECT_EQ(engine::SceneManager::GetSceneByBuildIndex(shell::kGameBarOverlayIndex), nullptr);
  ASSERT_TRUE(hh.RunUntil([&] { return h->ActiveSceneName() == shell::kMainMenuSceneName; }, 6));
  hh.Frames(2);
  // The start-up scene has now run twice in one session. A service that outlived the first run and
  // was created again would be counted as 2 here.
  EXPECT_EQ(engine::CountObjectsOfType<shell::AdManager>(true), 1);
  EXPECT_EQ(engine::CountObjectsOfType<shell::AnalyticsManager>(true), 1);
  EXPECT_EQ(engine::CountObjectsOfType<shell::DataController>(true), 1);
}

}  // namespace
}  // namespace jelly::test
