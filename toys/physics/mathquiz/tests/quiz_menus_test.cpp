// The quiz's menus: panel changes and their buttons, the game-over
// interstitials, the rate prompt, and the game-over event across reloads.
#include <gtest/gtest.h>

#include <vector>

#include "engine/prefs/prefs.h"
#include "shell/ad_manager.h"
#include "toys/physics/mathquiz/tests/quiz_fixture.h"

namespace Wren::MathGame {
namespace {

using testing::QuizTest;

// The checks fall at 0.1 s, 0.25 s and 0.45 s after the press: in the middle of the leaving
// panel's shrinking, after its end, and after the coming panel has grown.
TEST_F(QuizTest, PanelChangesScaleTheLeavingPanelOutAndTheComingOneInAfterTheDelay) {
  ASSERT_TRUE(h.harness().Press("Settings"));
  EXPECT_TRUE(Shown(menus->SETTING)) << "shown at once, at scale 0";
  EXPECT_FLOAT_EQ(menus->SETTING->transform().localScale().x, 0);
  h.Advance(0.1);
  float menuScale = menus->MENU->transform().localScale().x;
  EXPECT_GT(menuScale, 0.3f);
  EXPECT_LT(menuScale, 0.7f);
  EXPECT_FLOAT_EQ(menus->SETTING->transform().localScale().x, 0) << "still in its delay";
  h.Advance(0.15);
  EXPECT_FALSE(Shown(menus->MENU));
  EXPECT_FLOAT_EQ(menus->MENU->transform().localScale().x, 0);
  h.Advance(0.2);
  EXPECT_FLOAT_EQ(menus->SETTING->transform().localScale().x, 1);

  ASSERT_TRUE(h.harness().Press("CloseSettings"));
  h.Advance(0.45);
  EXPECT_FALSE(Shown(menus->SETTING));
  EXPECT_TRUE(Shown(menus->MENU));
  EXPECT_FLOAT_EQ(menus->MENU->transform().localScale().x, 1);
  EXPECT_FALSE(Shown(menus->GAME));
}

TEST_F(QuizTest, APanelButtonAnswersOnceUntilItsPanelIsShownAgain) {
  ASSERT_TRUE(h.harness().Press("Play"));
  int started = game->GetComponent<engine::AudioSource>()->playCount();
  h.Advance(0.05);
  ASSERT_TRUE(Shown(menus->MENU)) << "the menu is still scaling out";
  // Press still succeeds, because the button is there to be hit. Only the missing effect shows
  // that nothing listens, hence the unchanged play count of the music.
  ASSERT_TRUE(h.harness().Press("Play"));  // its listener is gone
  EXPECT_EQ(game->GetComponent<engine::AudioSource>()->playCount(), started);
  h.Advance(0.4);
  EXPECT_FALSE(Shown(menus->MENU));
  EXPECT_TRUE(Shown(menus->GAME));
  EXPECT_FLOAT_EQ(menus->GAME->transform().localScale().x, 1)
      << "the second press did not start another change";

  // After a game over the menu is shown again and its buttons answer again.
  ASSERT_TRUE(PlayToGameOver());
  StartGame("Replay");
  EXPECT_TRUE(Shown(menus->GAME));
  EXPECT_FALSE(Shown(menus->MENU));
}

TEST_F(QuizTest, TheFirstAndThirdGameOverMenusOfARunAskForAnInterstitial) {
  // A bar of 1 drains in about 1 / 0.02 = 50 frames at level 1, well inside the 5 s allowed below.
  game->timeTotalGame = 1;  // short games
  std::vector<int> asked;
  for (int gameOver = 1; gameOver <= 4; ++gameOver) {
    StartGame(gameOver == 1 ? "Play" : "Replay");
    ASSERT_TRUE(h.harness().RunUntil([&] { return Shown(logic->GameOverMenu); }, 5));
    // Read as soon as the menu shows, so the waits of 0.9 s and then 0.2 s fall on either side of
    // the 1 s delay.
    int before = InterstitialShows();
    h.Advance(0.9);
    EXPECT_EQ(InterstitialShows(), before) << "asked after 1 s";
    h.Advance(0.2);
    if (InterstitialShows() > before) {
      asked.push_back(gameOver);
      EXPECT_EQ(shell::AdManager::Instance()->adLocation, "Math_GameOver");
      // The ad is closed and the pending loads are finished before the next round, so that a later
      // game over has an ad ready to show.
      h.ads().CloseAd();
      h.FinishAllLoads();
    }
  }
  EXPECT_EQ(asked, (std::vector<int>{1, 3}));
  // The counter rises at each game-over menu, including the second and fourth, which ask for no
  // ad.
  EXPECT_EQ(MenuGameOver::adcountMath, 4);
}

TEST_F(QuizTest, TheRatePromptShowsFromThe31stGameOverUntilAnsweredAndLaterCountsAgain) {
  engine::GameObject& prompt = rate->popupCanvasGroup->gameObject();
  EXPECT_FALSE(prompt.activeSelf());
  // Raising the event directly stands in for thirty played games, as the rate manager counts
  // events and not games.
  for (int i = 1; i <= 30; ++i) GameManager::OnGameOver.Invoke();
  EXPECT_EQ(engine::Prefs::GetInt("NUMOFLEVELPLAYED"), 30);
  EXPECT_FALSE(prompt.activeSelf());

  GameManager::OnGameOver.Invoke();  // the 31st
  EXPECT_TRUE(prompt.activeSelf());
  // The count stays at 30 while the prompt is unanswered, which is why the next game over opens it
  // again.
  EXPECT_EQ(engine::Prefs::GetInt("NUMOFLEVELPLAYED"), 30);
  EXPECT_FLOAT_EQ(rate->popupCanvasGroup->alpha, 0);
  ASSERT_TRUE(h.harness().Press("Later"));  // no listener before the fade-in ends
  EXPECT_EQ(engine::Prefs::GetInt("NUMOFLEVELPLAYED"), 30);
  h.Advance(0.5);
  // Half visible after half a second, so the fade takes about 1 s. The waits of 1.1 s elsewhere in
  // these tests cover a whole fade.
  EXPECT_NEAR(rate->popupCanvasGroup->alpha, 0.5f, 0.05f);
  h.Advance(0.6);
  EXPECT_FLOAT_EQ(rate->popupCanvasGroup->alpha, 1);

  GameManager::OnGameOver.Invoke();  // not answered: shown again
  h.Advance(1.1);
  EXPECT_TRUE(prompt.activeSelf());
  ASSERT_TRUE(h.harness().Press("Later"));
  // "Later" sets the count back to 0, so another thirty game overs pass quietly and the one after
  // them opens the prompt.
  EXPECT_EQ(engine::Prefs::GetInt("NUMOFLEVELPLAYED"), 0);
  h.Advance(1.1);
  EXPECT_FALSE(prompt.activeSelf());

  for (int i = 1; i <= 30; ++i) GameManager::OnGameOver.Invoke();
  EXPECT_FALSE(prompt.activeSelf());
  EXPECT_EQ(engine::Prefs::GetInt("NUMOFLEVELPLAYED"), 30);
  GameManager::OnGameOver.Invoke();
  EXPECT_TRUE(prompt.activeSelf());
}

TEST_F(QuizTest, YesAndNeverStopThePromptForGood) {
  for (const char* answer : {"Yes", "Never"}) {
    // Puts the count where the next game over opens the prompt. On the second pass it also
    // replaces the -1 left by the first answer.
    engine::Prefs::SetInt("NUMOFLEVELPLAYED", 30);
    GameManager::OnGameOver.Invoke();
    h.Advance(1.1);
    ASSERT_TRUE(h.harness().Press(answer)) << answer;
    EXPECT_EQ(engine::Prefs::GetInt("NUMOFLEVELPLAYED"), -1) << answer;
    h.Advance(1.1);
    EXPECT_FALSE(rate->popupCanvasGroup->gameObject().activeSelf());
    for (int i = 0; i < 40; ++i) GameManager::OnGameOver.Invoke();
    // The value -1 marks the prompt as settled: forty more game overs neither count up from it nor
    // open the prompt.
    EXPECT_EQ(engine::Prefs::GetInt("NUMOFLEVELPLAYED"), -1);
    EXPECT_FALSE(rate->popupCanvasGroup->gameObject().activeSelf());
  }
}

// With SetUp's own load the scene is loaded three times. If the earlier scenes left their
// listeners on the static event, one game over would be counted more than once.
TEST_F(QuizTest, AfterReloadsEachGameOverReachesEveryListenerOnce) {
  Load();
  Load();
  EXPECT_EQ(GameManager::OnGameOver.listenerCount(), 1);
  game->timeTotalGame = 1;
  StartGame();
  ASSERT_TRUE(PlayToGameOver());
  EXPECT_EQ(engine::Prefs::GetInt("NUMOFLEVELPLAYED"), 1);
}

}  // namespace
}  // namespace Wren::MathGame
