// The authored tic-tac-toe scene opened from the hub: its skins and panels
// as the player finds them, a won board played with the cell buttons, and
// the result panel's Continue.
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/ui/graphic.h"
#include "shell/data_controller.h"
#include "shell/testing/app_entries.h"
#include "toys/physics/tictactoe/content/tictactoe_scene.h"
#include "toys/physics/tictactoe/tris_board_setting.h"

namespace tictactoe::content {
namespace {

class TrisScene : public ::testing::Test {
 protected:
  TrisScene()
      : h(std::make_unique<shell::testing::ShellHarness>(shell::testing::AppEntryOptions())) {}

  void OpenFromHub() {
    ASSERT_TRUE(shell::testing::OpenFromHub(*h, "Entry_TrisBoard", kTrisSceneName));
    // Read only once the scene is open, because the instance is set in Awake.
    setting = toys::TrisBoardSetting::Instance();
    ASSERT_NE(setting, nullptr);
  }

  bool Press(const std::string& name) { return h->harness().Press(name); }

  std::unique_ptr<shell::testing::ShellHarness> h;
  toys::TrisBoardSetting* setting = nullptr;
};

TEST_F(TrisScene, OpensOnTheFreeSkinWithEveryBoardFullyAuthoredAndThePanelsHidden) {
  OpenFromHub();
  ASSERT_GE(setting->TrisBoards.size(), 3u);
  // The four lists are matched by index, one entry for each skin, so their lengths must agree
  // before the loop below indexes them together.
  ASSERT_EQ(setting->trisControllers.size(), setting->TrisBoards.size());
  ASSERT_EQ(setting->AdsIcon.size(), setting->TrisBoards.size());
  ASSERT_EQ(setting->SelectionImage.size(), setting->TrisBoards.size());
  for (size_t s = 0; s < setting->TrisBoards.size(); ++s) {
    SCOPED_TRACE(s);
    const bool first = s == 0;
    EXPECT_EQ(setting->TrisBoards[s]->activeSelf(), first);
    EXPECT_EQ(setting->SelectionImage[s]->activeSelf(), first);
    // Skin 0 is free; the others carry the ad badge until unlocked.
    EXPECT_EQ(setting->AdsIcon[s]->activeSelf(), !first);
    const toys::TrisController& c = *setting->trisControllers[s];
    // The line colour is looked up by owner, 1 or 2, so the list needs three entries, and the two
    // colours must differ to tell a win from a loss.
    ASSERT_EQ(c.colori.size(), 3u);
    EXPECT_NE(c.colori[1], c.colori[2]);
    for (int i = 0; i < 9; ++i) {
      ASSERT_TRUE(c.xObj[i] && c.oObj[i]);
      // The controller fades pieces and lines through their Graphic; without one it only waits out
      // the fade time and nothing fades in.
      EXPECT_NE(c.xObj[i]->GetComponent<engine::Graphic>(), nullptr);
      EXPECT_NE(c.oObj[i]->GetComponent<engine::Graphic>(), nullptr);
      EXPECT_FALSE(c.xObj[i]->activeSelf());
    }
    for (const auto& line : c.lineeVittoria) {
      ASSERT_TRUE(line);
      EXPECT_NE(line->GetComponent<engine::Graphic>(), nullptr);
      EXPECT_FALSE(line->activeSelf());
    }
    // A missing clip would go unnoticed in play, so all four are checked here: the three results
    // and the placed piece.
    for (const auto& clip : c.suoni) EXPECT_NE(clip, nullptr);
    // Channel 0 carries the piece sound and channel 1 the results. PlayAudio ignores a channel
    // outside the list, so a shorter list would be silent.
    EXPECT_EQ(c.AudioSourcesClips.size(), 2u);
  }
  EXPECT_FALSE(setting->congratsPanel->activeSelf());
  EXPECT_FALSE(setting->defeatedPanel->activeSelf());
  ASSERT_TRUE(setting->countdown.commercialAdPopUp);
  EXPECT_FALSE(setting->countdown.commercialAdPopUp->activeSelf());
  EXPECT_EQ(setting->countdown.placement, "TrisBoard_GamePlay");
}

TEST_F(TrisScene, AWinPlayedWithTheCellButtonsRaisesThePanelAndContinueClosesIt) {
  OpenFromHub();
  toys::TrisController& board = *setting->trisControllers[0];
  std::deque<int> draws{5, 7};
  // Replaces the random source so that the O's go to 5 and then 7, away from the top row. Cell 8
  // is the answer once the queue is empty.
  board.drawCell = [&draws] {
    int cell = draws.empty() ? 8 : draws.front();
    if (!draws.empty()) draws.pop_front();
    return cell;
  };
  // X on 0 and 2 (a gapped pair, never blocked), then 1 completes the top row.
  for (int cell : {0, 2, 1}) {
    ASSERT_TRUE(Press("Cell" + std::to_string(cell)));
    // After X 0 and X 2 the wait covers both fades of 0.5 s and the frame between them. After the
    // winning X 0.35 s is enough to pass the panel delay, while the line is still fading in.
    h->Advance(cell == 1 ? 0.35 : 1.1);  // the X's fade, then the O's
  }
  EXPECT_TRUE(setting->congratsPanel->activeSelf());
  EXPECT_TRUE(setting->isGameOver);
  // Brings the time since the win to 0.85 s, past the 0.8 s line fade whose end clears the board.
  h->Advance(0.5);
  EXPECT_EQ(board.matrice, toys::TrisController::Board{}) << "the board cleared behind the panel";
  ASSERT_TRUE(Press("CongratsPanelContinue"));
  h->Frame();
  EXPECT_FALSE(setting->congratsPanel->activeSelf());
  EXPECT_FALSE(setting->isGameOver);
  // One press counts 1, and an interstitial is asked for only when the count passes 1.
  EXPECT_EQ(setting->currentIndex, 1);
}

TEST_F(TrisScene, ALockedSkinsButtonUnlocksItWithTheRewardAndShowsItsBoard) {
  OpenFromHub();
  ASSERT_TRUE(Press("SkinButton2"));
  h->Frames(2);
  ASSERT_TRUE(h->ads().ShownAdUnit());
  // The reward comes before the close, as closing first would leave the skin locked.
  h->ads().EarnReward();
  h->ads().CloseAd();
  h->Frames(3);
  EXPECT_TRUE(shell::DataController::GetUnlockTrisBoard(2));
  EXPECT_TRUE(setting->TrisBoards[2]->activeSelf());
  EXPECT_FALSE(setting->TrisBoards[0]->activeSelf());
  EXPECT_TRUE(setting->SelectionImage[2]->activeSelf());
  EXPECT_FALSE(setting->AdsIcon[2]->activeSelf());
}

TEST_F(TrisScene, TheAdWarningCardCountsTheLastSecondsBeforeTheGameplayInterstitial) {
  OpenFromHub();
  engine::GameObject* card = setting->countdown.commercialAdPopUp.get();
  ASSERT_NE(card, nullptr);
  // Stops with five seconds left, which the card must show as "5s".
  h->Advance(setting->countdown.delayPopUpDisplay - 5);
  EXPECT_TRUE(card->activeSelf());
  // The search includes inactive children, so the text is found whether or not its object is
  // switched on.
  auto* seconds = card->GetComponentInChildren<engine::Text>(true);
  ASSERT_NE(seconds, nullptr);
  EXPECT_EQ(seconds->text, "Ad in " + setting->countdown.secondsCountText);
  EXPECT_EQ(setting->countdown.secondsCountText, "5s");
}

}  // namespace
}  // namespace tictactoe::content
