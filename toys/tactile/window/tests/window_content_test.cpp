// The authored window-cleaning scene, opened from the hub as in the app: a
// finger wipes the pane, the reload button comes and brings a fresh pane.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "shell/hub/scene_flow.h"
#include "shell/testing/app_entries.h"
#include "shell/testing/shell_harness.h"
#include "toys/tactile/window/content/window_scene.h"
#include "toys/tactile/window/window_selector.h"

namespace toys::window_content {
namespace {

// The pointers are looked up in the loaded scene, so Find must run again after each load; the old
// ones would point at destroyed objects after a reload.
class WindowContent : public ::testing::Test {
 protected:
  void OpenFromHub() {
    ASSERT_TRUE(
        shell::testing::OpenFromHub(*h, "Entry_Cleanthewindow", kWindowSceneName,
                                            {.toysTab = true, .fillAds = false, .settle = 0.6}));
    Find();
  }
  void Find() {
    selector = engine::FindObjectOfType<WindowSelector>();
    mask = engine::FindObjectOfType<GrimeMask>();
    ASSERT_NE(selector, nullptr);
    ASSERT_NE(mask, nullptr);
  }
  engine::Vector2 ScreenOf(float x, float y) {
    // Pointer input is in screen coordinates; this turns a world point at z = 0 into them, so that
    // the tests can speak in pane coordinates.
    engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint({x, y, 0});
    return {p.x, p.y};
  }

  std::unique_ptr<shell::testing::ShellHarness> h =
      std::make_unique<shell::testing::ShellHarness>(shell::testing::AppEntryOptions());
  WindowSelector* selector = nullptr;
  GrimeMask* mask = nullptr;
};

TEST_F(WindowContent, AFingerDraggedOverThePaneWipesItAndCountsAPress) {
  // Capturing starts before the scene opens, so errors from building it count too.
  engine::LogCapture log;
  OpenFromHub();
  EXPECT_FLOAT_EQ(mask->cleanShare(), 0);
  auto* sponge = engine::FindObjectOfType<CLearner>();
  engine::Vector3 rest = sponge->transform().position();
  h->harness().PointerDown(ScreenOf(-2, kPaneY));
  h->Frame();
  EXPECT_EQ(selector->_i, 1);
  // One jump in a single frame from (-2, kPaneY) to (2, kPaneY + 2); its midpoint is (0, kPaneY +
  // 1), which the check below finds clean though no frame had the finger there.
  h->harness().PointerMove(ScreenOf(2, kPaneY + 2));
  h->Frame();
  EXPECT_NEAR(sponge->transform().position().x, 2, 0.05f);
  EXPECT_FLOAT_EQ(mask->GrimeAt({0, kPaneY + 1, 0}), 0) << "the path between frames is wiped";
  EXPECT_GT(mask->cleanShare(), 0.05f) << "before release";
  h->harness().PointerUp(ScreenOf(2, kPaneY + 2));
  h->Frame();
  // Release puts the sponge back exactly where it lay.
  EXPECT_EQ(sponge->transform().position(), rest);
  EXPECT_GT(mask->cleanShare(), 0.05f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(WindowContent, TheReloadButtonComesAfterFifteenSecondsAndBringsAFreshPane) {
  OpenFromHub();
  auto* reload = selector->ReloadButton.get();
  ASSERT_NE(reload, nullptr);
  EXPECT_FLOAT_EQ(reload->transform().localScale().x, 0) << "not offered yet";
  EXPECT_FALSE(h->harness().Press("ReloadButton"));
  h->harness().Drag(ScreenOf(-2, 0), ScreenOf(2, 2), 0.3);
  h->Frame();
  ASSERT_GT(mask->cleanShare(), 0);
  // The fifteen seconds plus the 0.4 second pop make 15.4, so the button has its full size by now.
  h->Advance(15.5);
  EXPECT_FLOAT_EQ(reload->transform().localScale().x, 1) << "offered";
  ASSERT_TRUE(h->harness().Press("ReloadButton"));
  h->Advance(1.5);
  EXPECT_EQ(h->ActiveSceneName(), kWindowSceneName);
  Find();
  EXPECT_FLOAT_EQ(mask->cleanShare(), 0);
  int overlays = 0;
  // Adds 1 for each loaded scene with the overlay's name, so a second copy left by the reload
  // would fail as well as none.
  for (engine::Scene* s : h->harness().engine().loadedScenes())
    overlays += s->name() == shell::kGameBarOverlayName;
  EXPECT_EQ(overlays, 1) << "the game bar is on top again";
}

TEST_F(WindowContent, TheBackKeyLeadsHome) {
  OpenFromHub();
  h->harness().Back();
  // Going home takes some frames, so the test steps until the menu is the active scene, four
  // seconds at most.
  ASSERT_TRUE(
      h->harness().RunUntil([&] { return h->ActiveSceneName() == shell::kMainMenuSceneName; }, 4));
}

}  // namespace
}  // namespace toys::window_content
