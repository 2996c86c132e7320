// The rescue offer with the app's ads service: a rewarded ad rescues only when its reward is
// earned, coins only when the balance covers the price.
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/press.h"
#include "games/blockpuzzle/content/tilewick_scene.h"
#include "games/blockpuzzle/currency.h"
#include "games/blockpuzzle/gameplay.h"
#include "games/blockpuzzle/navigation.h"
#include "shell/testing/shell_harness.h"

namespace blockpuzzle::testing {
namespace {

shell::testing::ShellHarnessOptions Options() {
  shell::testing::ShellHarnessOptions o;
  o.scenes = {{content::kTilewickSceneName, content::BuildTilewickScene}};
  return o;
}

// Each test starts from a CLASSIC game that is out of moves, with the rescue offer open and the
// ads loaded.
class RescueOfferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::testing::SetPressFunction([](engine::Engine& e, const std::string& name) {
      return engine::PressButtonByName(e, name);
    });
    h.Boot();
    ASSERT_TRUE(h.StartAds());
    h.FinishAllLoads();
    // Marked before the game starts, because first-time help would otherwise come up in front of
    // the board.
    for (const char* mode : {"TIMED", "BLAST", "ADVANCE"})
      engine::Prefs::SetInt(std::string("isHelpShown_") + mode, 1);
    engine::Prefs::SetInt("isBasicHelpShown", 1);
    engine::SceneManager::LoadScene(content::kTilewickSceneName);
    h.Advance(0.5);
    Press("btn-classic");
    h.Advance(0.7);
    // Out of moves: a full board.
    for (auto& cell : Game().blockGrid) cell->ConvertToFilledBlock(0);
    // Runs the fit test by hand, since the cells were filled without a move; with no free cell, no
    // shape fits.
    BlockShapeSpawner::Instance()->CheckOnBoardShapeStatus();
    // An alert comes first, and the offer follows about two seconds later.
    h.Advance(2.1);
    ASSERT_EQ(Stack().Peek(), "Rescue");
  }
  void Press(const char* name) {
    EXPECT_TRUE(h.harness().Press(name)) << name;
    h.Advance(0.3);
  }
  GamePlayBlockPuzzle& Game() { return *GamePlayBlockPuzzle::Instance(); }
  StackManagerBlockPuzzle& Stack() { return *StackManagerBlockPuzzle::Instance(); }
  CurrencyManagerBlockPuzzle& Coins() { return *CurrencyManagerBlockPuzzle::Instance(); }
  bool OfferOpen() { return Stack().recueScreen->activeSelf(); }

  shell::testing::ShellHarness h{Options()};
};

TEST_F(RescueOfferTest, AVideoRescuesOnlyOnceItsRewardIsEarned) {
  Press("btn-rescue-video");
  EXPECT_EQ(h.ads().ShownAdUnit(), h.ids().rewardedHfId);
  // Closed before the reward: nothing happens, the offer stays.
  h.ads().CloseAd();
  h.Advance(1.0);
  EXPECT_TRUE(OfferOpen());
  EXPECT_EQ(Game().TotalRescueDone, 0);
  // Cell (3, 3) lies within the rows and columns 2 to 4 that a rescue clears, so it shows whether
  // one took place.
  EXPECT_TRUE(Game().CellAt(3, 3)->isFilled);

  // The closed ad is used up, so another has to finish loading before the second press.
  h.FinishAllLoads();
  Press("btn-rescue-video");
  // The reward is earned before the ad closes; that is the only difference from the first attempt.
  h.ads().EarnReward();
  h.ads().CloseAd();
  h.Advance(1.0);
  EXPECT_FALSE(OfferOpen());
  EXPECT_EQ(Game().TotalRescueDone, 1);
  EXPECT_FALSE(Game().CellAt(3, 3)->isFilled);
  EXPECT_EQ(ScoreManagerBlockPuzzle::Instance()->GetScore(), 1800);
}

TEST_F(RescueOfferTest, WithNoAdReadyTheVideoButtonDoesNothing) {
  // Use up every loaded rewarded ad without its reward; their reloads stay unanswered.
  int shown = 0;
  // The bound of 12 keeps the loop from running on if ads never run out; the check after it then
  // fails the test.
  for (; shown < 12; ++shown) {
    Press("btn-rescue-video");
    if (!h.ads().ShownAdUnit()) break;
    h.ads().CloseAd();
    h.Frame();
  }
  ASSERT_LT(shown, 12);
  Press("btn-rescue-video");
  EXPECT_FALSE(h.ads().ShownAdUnit());
  h.Advance(1.0);
  EXPECT_TRUE(OfferOpen());
  EXPECT_EQ(Game().TotalRescueDone, 0);
}

TEST_F(RescueOfferTest, CoinsRescueOnlyWhenTheBalanceCoversThePrice) {
  int balance = Coins().GetCoinBalance();
  // Empties the balance so that the sums are exact: 199 is one short of the price, and one more
  // coin makes 200, which the rescue takes down to 0.
  Coins().deductBalance(balance);
  Coins().AddCoinBalance(199);
  Press("btn-rescue-coins");
  h.Advance(1.0);
  EXPECT_TRUE(OfferOpen());
  EXPECT_EQ(Coins().GetCoinBalance(), 199);
  EXPECT_EQ(Game().TotalRescueDone, 0);

  Coins().AddCoinBalance(1);
  Press("btn-rescue-coins");
  h.Advance(1.0);
  EXPECT_FALSE(OfferOpen());
  EXPECT_EQ(Coins().GetCoinBalance(), 0);
  EXPECT_EQ(Game().TotalRescueDone, 1);
  EXPECT_FALSE(Game().CellAt(2, 0)->isFilled);
}

TEST_F(RescueOfferTest, ClosingTheOfferEndsTheGameOnceWithItsRewardAndAnInterstitial) {
  int coins = Coins().GetCoinBalance();
  h.FinishAllLoads();
  // Forgets the ad calls made during the setup, so that what follows belongs to closing the offer.
  h.ads().ClearCalls();
  Press("btn-rescue-close");
  EXPECT_EQ(Stack().Peek(), "GameOver");
  EXPECT_EQ(Coins().GetCoinBalance(), coins + 10);
  // No move was scored, so the best score is a real 0; the default of -1 would reveal a key that
  // was never written.
  EXPECT_EQ(engine::Prefs::GetInt("BestScore_CLASSIC", -1), 0);
  h.Advance(1.2);
  EXPECT_TRUE(h.ads().ShownAdUnit().has_value());
  // Checked again after the interstitial, to show that the 10 coins are not paid twice.
  EXPECT_EQ(Coins().GetCoinBalance(), coins + 10);
}

}  // namespace
}  // namespace blockpuzzle::testing
