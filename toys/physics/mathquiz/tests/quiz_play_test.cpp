// Quiz play: a game from Play to its game over, the timer, right and wrong
// answers, the level, scores and the first-time hints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/render/particles.h"
#include "toys/physics/mathquiz/score_manager.h"
#include "toys/physics/mathquiz/tests/quiz_fixture.h"

namespace Wren::MathGame {
namespace {

using testing::QuizTest;

TEST_F(QuizTest, PlayStartsAGameAtLevelOneWithAFullBarMusicAndSixtyFrames) {
  ASSERT_TRUE(h.harness().Press("Play"));
  EXPECT_TRUE(Shown(menus->GAME)) << "the game panel shows at once, growing after the delay";
  EXPECT_FLOAT_EQ(menus->GAME->transform().localScale().x, 0);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_EQ(game->level, 1);
  EXPECT_EQ(game->point->text, "0");
  EXPECT_EQ(game->levelText->text, "Level 1");
  EXPECT_FLOAT_EQ(game->slider->maxValue(), 10);
  EXPECT_EQ(game->GetComponent<engine::AudioSource>()->playCount(), 1);
  h.Advance(0.45);
  EXPECT_FALSE(Shown(menus->MENU));
  EXPECT_FLOAT_EQ(menus->GAME->transform().localScale().x, 1);
}

// The step per frame is sqrt(level) / 100 + 0.01, giving 0.02 at level 1 and 0.03 at level 4. The
// level is set by hand to test the formula without playing up to it.
TEST_F(QuizTest, TheBarDrainsOneStepAFrameAndTheGameEndsWhenItIsExactlyZero) {
  StartGame();
  float before = game->slider->value();
  h.Frame();
  EXPECT_NEAR(before - game->slider->value(), 0.02f, 1e-4f) << "sqrt(1) / 100 + 0.01 at level 1";
  game->level = 4;
  before = game->slider->value();
  h.Frame();
  EXPECT_NEAR(before - game->slider->value(), 0.03f, 1e-4f) << "sqrt(4) / 100 + 0.01";
  game->level = 1;

  float start = game->slider->value();
  int frames = 0;
  // The frame limit keeps the test from hanging if the bar stops draining.
  while (game->slider->value() > 0 && frames < 1000) {
    EXPECT_FALSE(Shown(logic->GameOverMenu));
    h.Frame();
    ++frames;
  }
  // One frame of tolerance, for the last partial step and the rounding of repeated float
  // subtraction.
  EXPECT_NEAR(frames, start / 0.02f, 1);
  EXPECT_EQ(game->slider->value(), 0);
  EXPECT_TRUE(Shown(logic->GameOverMenu));
  // The default of -1 tells a stored score of 0 from a key that was not written.
  EXPECT_EQ(engine::Prefs::GetInt("LAST_SCORE", -1), 0);
  EXPECT_EQ(engine::Prefs::GetInt("LAST_LEVEL", -1), 1);
  h.Advance(0.3);
  EXPECT_FALSE(Shown(menus->GAME));
  EXPECT_GE(game->GetComponent<engine::AudioSource>()->stopCount(), 1) << "music stops";
}

// The cost is the integer quotient total / 5: 10 gives 2, 23 gives 4, 5 gives 1, and 4 gives 0, so
// a very short game loses nothing for a mistake.
TEST_F(QuizTest, AWrongAnswerCostsAFifthOfTheTotalRoundedDownAndKeepsTheQuestion) {
  const std::pair<int, float> cases[] = {{10, 2}, {4, 0}, {23, 4}, {5, 1}};
  for (auto [total, cost] : cases) {
    game->timeTotalGame = total;
    // Enabling the panel is what starts a game, so switching it off and on applies the new total
    // without going through the menu.
    menus->GAME->SetActive(false);  // a fresh game with this total
    menus->GAME->SetActive(true);
    h.Frame();
    std::string question = game->questionResult->text + game->questionNumber1->text;
    int good = game->GOODANSWER;
    // Read after the frame and just before the press, so the difference holds the penalty alone.
    float before = game->slider->value();
    ASSERT_TRUE(PressAnswer(WrongButton()));
    EXPECT_FLOAT_EQ(before - game->slider->value(), cost) << "total " << total;
    EXPECT_EQ(game->_score, 0);
    EXPECT_EQ(game->GOODANSWER, good);
    EXPECT_EQ(game->questionResult->text + game->questionNumber1->text, question);
    EXPECT_EQ(game->BACKGROUND_BACK->color, game->FAIL_COLOR) << "the flash starts";
  }
  h.Advance(0.35);
  EXPECT_EQ(game->BACKGROUND_BACK->color, game->NORMAL_COLOR) << "and fades back";
}

TEST_F(QuizTest, ARightAnswerRefillsTheBarBringsANewQuestionAndEveryFifthLevelsUp) {
  StartGame();
  // Lets the bar fall by about 180 x 0.02 = 3.6, so that the refill to 10 cannot be mistaken for a
  // bar that was still nearly full.
  h.Advance(3);
  ASSERT_LT(game->slider->value(), 8);
  Question first{game->_result, game->_number1, game->_number2, game->_operateur};
  ASSERT_TRUE(PressAnswer(RightButton()));
  EXPECT_FLOAT_EQ(game->slider->value(), 10) << "a right answer fills the bar";
  EXPECT_EQ(game->_score, 1);
  EXPECT_EQ(game->pointsText->text, "1");
  EXPECT_EQ(game->BACKGROUND_BACK->color, game->GOOD_COLOR);
  auto bursts = engine::FindObjectsOfType<engine::ParticleSystem>();
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0]->particleCount(), 50);
  // 0.18 s lies before the 0.21 s wait and the further 0.05 s, 0.23 s in all, after it. The old
  // question must survive the first check and be gone at the second.
  h.Advance(0.18);
  EXPECT_EQ((Question{game->_result, game->_number1, game->_number2, game->_operateur}), first)
      << "the next question waits 0.21 s";
  h.Advance(0.05);
  EXPECT_NE((Question{game->_result, game->_number1, game->_number2, game->_operateur}), first);
  // Now 1.23 s after the answer, past the burst lifetime of 1 s set in the fixture.
  h.Advance(1);
  EXPECT_TRUE(engine::FindObjectsOfType<engine::ParticleSystem>().empty()) << "the burst goes";

  // One answer has already been given, so this loop ends at a score of 4, still level 1. The fifth
  // raises the level to 2 and the tenth to 3.
  for (int i = 2; i <= 4; ++i) AnswerRight();
  EXPECT_EQ(game->level, 1);
  AnswerRight();
  EXPECT_EQ(game->_score, 5);
  EXPECT_EQ(game->level, 2);
  EXPECT_EQ(game->levelText->text, "Level 2");
  for (int i = 6; i <= 10; ++i) AnswerRight();
  EXPECT_EQ(game->level, 3);
}

TEST_F(QuizTest, ALabelThatIsNeitherAnOperatorNorANumberIsLoggedAndIgnored) {
  StartGame();
  // Starts with a digit but is no number. The label must be refused whole and not read as 1.
  game->reponses[0]->text = "1x";
  float before = game->slider->value();
  engine::LogCapture log;
  ASSERT_TRUE(PressAnswer(0));
  EXPECT_TRUE(log.Contains("\"1x\"", engine::LogLevel::Error));
  // An unchanged bar shows that the label counted neither as a right answer, which fills the bar,
  // nor as a wrong one, which costs 2.
  EXPECT_FLOAT_EQ(game->slider->value(), before);
  EXPECT_EQ(game->_score, 0);
}

TEST_F(QuizTest, TheGameOverSavesScoreAndLevelAndTheMenuShowsThem) {
  StartGame();
  // Six right answers make score and level differ (6 and 2, the level having risen at 5), so
  // swapped values would show up.
  for (int i = 0; i < 6; ++i) AnswerRight();
  ASSERT_TRUE(PlayToGameOver());
  EXPECT_EQ(ScoreManager::GetLastScore(), 6);
  EXPECT_EQ(ScoreManager::GetLastLevel(), 2);
  EXPECT_EQ(ScoreManager::GetBestScore(), 6);
  EXPECT_TRUE(ScoreManager::GetLastScoreIsBest());
  auto* over = logic->GameOverMenu->GetComponent<MenuGameOver>();
  EXPECT_EQ(over->score->text, "6");
  EXPECT_EQ(over->level->text, "2");
  EXPECT_EQ(over->bestScore->text, "6");
  EXPECT_TRUE(over->newBestScoreLabel->activeSelf());
  EXPECT_FALSE(Shown(logic->FirstTimeMenu));
  // The eight title letters are read in title order. The menu reuses the texts that spelled
  // MATHGAME, as GAMEOVER has eight letters too.
  std::string letters;
  for (auto* l :
       {&logic->M, &logic->A, &logic->T, &logic->H, &logic->G, &logic->A_, &logic->M_, &logic->E})
    letters += (*l)->text;
  EXPECT_EQ(letters, "GAMEOVER");

  // A second game with a lower score keeps the best and clears the flag.
  StartGame("Replay");
  EXPECT_EQ(game->level, 1);
  EXPECT_EQ(game->_score, 0);
  ASSERT_TRUE(PlayToGameOver());
  EXPECT_EQ(ScoreManager::GetBestScore(), 6);
  EXPECT_FALSE(ScoreManager::GetLastScoreIsBest());
  EXPECT_FALSE(over->newBestScoreLabel->activeSelf());
}

// Needs only the engine harness for the settings store, with no scene and no game.
TEST(QuizScores, SaveScoreKeepsTheBestOnlyWhenBeaten) {
  engine::testing::Harness h;
  struct Step {
    int score, level;
    int best;  // -1: no best stored
    int isNew;
  };
  // The steps share one store and build on each other: the best of 7 from the second step is what
  // the third equals, the fourth misses and the fifth beats. Their order matters.
  const Step steps[] = {
      {0, 1, -1, 0},  // a first score of 0 sets nothing: the best must be beaten
      {7, 2, 7, 1},   // a first score above 0
      {7, 3, 7, 0},   // equal
      {3, 1, 7, 0},   // lower
      {9, 2, 9, 1},   // higher
  };
  for (const Step& s : steps) {
    ScoreManager::SaveScore(s.score, s.level);
    EXPECT_EQ(engine::Prefs::GetInt("LAST_SCORE", -1), s.score);
    EXPECT_EQ(engine::Prefs::GetInt("LAST_LEVEL", -1), s.level);
    // Asks for the key first, because a missing best score must be told apart from a stored one.
    EXPECT_EQ(engine::Prefs::HasKey("BEST_SCORE") ? ScoreManager::GetBestScore() : -1, s.best);
    EXPECT_EQ(engine::Prefs::GetInt("LAST_SCORE_IS_NEW_BEST", -1), s.isNew);
  }
}

// Each question shows its hint on the right button alone. The fifth right answer brings the sixth
// question, which shows none and stores the key, so the key must still be missing in every round
// of the loop.
TEST_F(QuizTest, HintsGuideTheFirstFiveRightAnswersAndTheSixthQuestionStoresTheKey) {
  StartGame();
  for (int answer = 1; answer <= 5; ++answer) {
    int right = RightButton();
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(game->Hint(i)->activeSelf(), i == right) << "question " << answer;
    EXPECT_FALSE(engine::Prefs::HasKey("TutorialBricks"));
    ASSERT_TRUE(PressAnswer(WrongButton()));  // a wrong answer keeps the hint
    EXPECT_TRUE(game->Hint(right)->activeSelf());
    // Waits for the next question as well, since the hints move only when it is asked.
    AnswerRight();
  }
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(game->Hint(i)->activeSelf());
  EXPECT_TRUE(engine::Prefs::HasKey("TutorialBricks"));
  // The stored value is 0, so what marks the hints as done is that the key exists, not what it
  // holds.
  EXPECT_EQ(engine::Prefs::GetInt("TutorialBricks", -1), 0);
  AnswerRight();
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(game->Hint(i)->activeSelf());
}

TEST_F(QuizTest, TheMenuOpensWithTheFirstTimeContentAndTheTutorialPanelUntilTheKeyIsStored) {
  EXPECT_TRUE(Shown(menus->MENU));
  EXPECT_FALSE(Shown(menus->GAME)) << "no game runs behind the menu";
  EXPECT_FALSE(Shown(menus->SETTING));
  EXPECT_TRUE(Shown(logic->FirstTimeMenu));
  EXPECT_FALSE(Shown(logic->GameOverMenu));
  EXPECT_TRUE(Shown(logic->tutorialPanel));
  EXPECT_EQ(game->_score, 0);

  // Storing 0 is enough to keep the tutorial panel away after the reload, as the presence of the
  // key decides.
  engine::Prefs::SetInt("TutorialBricks", 0);
  Load();
  EXPECT_FALSE(Shown(logic->tutorialPanel));
  EXPECT_TRUE(Shown(logic->FirstTimeMenu)) << "first-time content once per scene load";
}

}  // namespace
}  // namespace Wren::MathGame
