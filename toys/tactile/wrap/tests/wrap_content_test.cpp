// The authored bubble-wrap scene, opened from the hub as in the app: the
// sheet, a finger dragged along a row, and the skin picker.
#include <gtest/gtest.h>

#include <memory>

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "shell/ad_manager.h"
#include "shell/data_controller.h"
#include "shell/hub/scene_flow.h"
#include "shell/testing/app_entries.h"
#include "toys/tactile/wrap/bubble_wrap.h"
#include "toys/tactile/wrap/content/wrap_scene.h"
#include "toys/tactile/wrap/content/wrap_world.h"

namespace toys::wrap_content {
namespace {

// Runs the real scene with the app's own entries instead of a small fixture. The sheet pointer is
// null until OpenFromHub succeeds.
class WrapContent : public ::testing::Test {
 protected:
  void OpenFromHub() {
    ASSERT_TRUE(shell::testing::OpenFromHub(*h, "Entry_WrapBubble", kWrapSceneName,
                                            {.toysTab = true, .fillAds = false, .settle = 0.6}));
    sheet = GestoreBubbleWrap::Instance();
    ASSERT_NE(sheet, nullptr);
  }

  // The screen point of bubble (row, column).
  engine::Vector2 ScreenOf(int row, int column) {
    auto& bubble = sheet->bolle[row * sheet->yColonne + column];
    engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(bubble->transform().position());
    return {p.x, p.y};
  }

  std::unique_ptr<shell::testing::ShellHarness> h =
      std::make_unique<shell::testing::ShellHarness>(shell::testing::AppEntryOptions());
  GestoreBubbleWrap* sheet = nullptr;
};

TEST_F(WrapContent, ADragAlongARowPopsItsBubblesAndTheCounterShowsThem) {
  // Starts before the scene opens, so errors while it is being built count as well.
  engine::LogCapture log;
  OpenFromHub();
  ASSERT_EQ(static_cast<int>(sheet->bolle.size()), kRows * kColumns);
  EXPECT_TRUE(sheet->SelectionButtonImage[0]->activeSelf());
  EXPECT_TRUE(sheet->tutorialHand->activeSelf());
  // Crosses a whole row of 8 bubbles, indexes 40 to 47, which is more than the six pops that end
  // the tutorial.
  h->harness().Drag(ScreenOf(5, 0), ScreenOf(5, kColumns - 1), 0.5);
  h->Frame();
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      EXPECT_EQ(sheet->bolleImballaggio[r * kColumns + c]->scoppiata, r == 5) << r << "," << c;
  EXPECT_EQ(sheet->scrittaBolle->text, std::to_string(kColumns));
  EXPECT_FALSE(sheet->tutorialHand->activeSelf()) << "the sixth pop ends the tutorial";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(WrapContent, TheSkinButtonsAskForAnAdForALockedSkinAndChooseAnOpenOne) {
  OpenFromHub();
  h->StartAds();
  h->FinishAllLoads();
  // Goes through the picker button, so the link from button to skin index is tested too.
  ASSERT_TRUE(h->harness().Press(SkinButtonName(2)));
  h->Frame();
  EXPECT_EQ(shell::AdManager::Instance()->adLocation, "UnlockWrapBubbles");
  for (auto& mark : sheet->SelectionButtonImage) EXPECT_FALSE(mark->activeSelf());
  h->ads().EarnReward();
  h->ads().CloseAd();
  // The reward comes before the ad closes, and a few frames then let the scene take up the new
  // skin.
  h->Frames(3);
  EXPECT_TRUE(shell::DataController::GetUnlockWrapBubble(2));
  EXPECT_EQ(shell::DataController::WrapBubble(), 2);
  EXPECT_TRUE(sheet->SelectionButtonImage[2]->activeSelf());
  EXPECT_FALSE(sheet->AD[2]->activeSelf());
  // Position 0 means the name begins with this text; a variant digit follows it. Mint is entry 2
  // of the skin table.
  EXPECT_EQ(sheet->bolleImballaggio[0]->spriteRenderer->sprite()->name().find("wrap-whole-Mint"),
            0u);

  // Skin 0 needs no unlocking, so one frame after the press is enough, with no ad in between.
  ASSERT_TRUE(h->harness().Press(SkinButtonName(0)));
  h->Frame();
  EXPECT_EQ(shell::DataController::WrapBubble(), 0);
  EXPECT_TRUE(sheet->SelectionButtonImage[0]->activeSelf());
}

// The return to the menu may take a number of frames, so the test runs on until the menu is
// active, up to a limit of 4 seconds.
TEST_F(WrapContent, TheBackKeyLeadsHome) {
  OpenFromHub();
  h->harness().Back();
  ASSERT_TRUE(
      h->harness().RunUntil([&] { return h->ActiveSceneName() == shell::kMainMenuSceneName; }, 4));
}

}  // namespace
}  // namespace toys::wrap_content
