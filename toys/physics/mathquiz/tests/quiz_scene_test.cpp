// The authored quiz scene opened from the hub: what the player finds at
// open, the values the game relies on (the bar's floor, the total time, the
// animators' states, hints and markers), and a game played with the
// buttons to its game-over menu.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animator.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "shell/testing/app_entries.h"
#include "toys/physics/mathquiz/content/mathquiz_scene.h"
#include "toys/physics/mathquiz/game_manager.h"
#include "toys/physics/mathquiz/menu_manager.h"
#include "toys/physics/mathquiz/menus.h"
#include "toys/physics/mathquiz/question.h"

namespace mathquiz::content {
namespace {

using Wren::MathGame::GameManager;
using Wren::MathGame::MenuLogic;

// A null object, a missing animator and an animator with no controller all answer false, so a
// caller gets a failed expectation instead of a crash. The layers are searched in turn, and a
// match on one of them is enough.
bool HasState(const engine::Ref<engine::GameObject>& go, const char* state) {
  auto* animator = go ? go->GetComponent<engine::Animator>() : nullptr;
  if (!animator || !animator->controller()) return false;
  for (const auto& layer : animator->controller()->layers)
    if (layer.FindState(state)) return true;
  return false;
}

// It asks for activeInHierarchy, so an object that is on itself but sits under a switched-off
// parent counts as not shown. A name that is not found counts as not shown too.
bool Shown(const char* name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  return go && go->activeInHierarchy();
}

class QuizScene : public ::testing::Test {
 protected:
  QuizScene()
      : h(std::make_unique<shell::testing::ShellHarness>(shell::testing::AppEntryOptions())) {}

  void OpenFromHub() {
    // This counter is static and outlives the scene, so it goes back to 0 before the scene opens
    // and one test's games do not count in the next.
    Wren::MathGame::MenuGameOver::adcountMath = 0;
    ASSERT_TRUE(shell::testing::OpenFromHub(*h, "Entry_MathGame", kMathSceneName));
    game = engine::FindObjectOfType<GameManager>(true);
    logic = engine::FindObjectOfType<MenuLogic>(true);
    ASSERT_TRUE(game && logic);
  }

  bool Press(const std::string& name) { return h->harness().Press(name); }

  // GOODANSWER has two meanings. When the operator is the hidden part and reads "?", it is already
  // the index of the right button; otherwise it is a number, and the button is the one whose
  // parsed text equals it. The result is -1 when no button matches.
  int RightButton() const {
    if (game->questionOperator->text == "?") return game->GOODANSWER;
    for (int i = 0; i < 4; ++i)
      if (Wren::MathGame::QuizRules::ParseAnswer(game->reponses[i]->text) == game->GOODANSWER)
        return i;
    return -1;
  }

  std::unique_ptr<shell::testing::ShellHarness> h;
  GameManager* game = nullptr;
  MenuLogic* logic = nullptr;
};

TEST_F(QuizScene, OpensOnTheMenuWithTheFirstTimeContentAndTheTutorialAndNoGameBehind) {
  OpenFromHub();
  EXPECT_TRUE(Shown("MENU"));
  EXPECT_TRUE(Shown("FirstTimeMenu"));
  EXPECT_FALSE(Shown("GameOverMenu"));
  EXPECT_TRUE(Shown("TutorialPanel"));
  EXPECT_FALSE(Shown("GAME"));
  EXPECT_FALSE(Shown("SETTING"));
  EXPECT_FALSE(Shown("RatePrompt"));

  // What the game needs of its content.
  EXPECT_EQ(game->timeTotalGame, 10);
  ASSERT_TRUE(game->slider);
  EXPECT_EQ(game->slider->minValue(), 0) << "the game ends at exactly 0";
  EXPECT_TRUE(HasState(game->QUESTIONS_GO, "AnimQuestionChange"));
  EXPECT_TRUE(HasState(game->BUTTONS_GO, "AnimButtonGame"));
  EXPECT_TRUE(game->goodAnswerSound && game->falsedAnswerSound);
  EXPECT_TRUE(game->ParticleSystemSuccessPrefab);
  // The loop asserts each answer's text before looking at its hint, since RightButton dereferences
  // these same four texts.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(game->reponses[i]);
    EXPECT_NE(game->Hint(i), nullptr);
  }
  // "Selected" is looked up under each part's parent, so the marker has to stay a sibling of the
  // text it marks.
  for (const auto* part : {&game->questionNumber1, &game->questionOperator, &game->questionNumber2,
                           &game->questionResult}) {
    ASSERT_TRUE(*part);
    EXPECT_NE((*part)->transform().parent()->Find("Selected"), nullptr);
  }
  EXPECT_EQ(game->countdown.placement, "MathGame_GamePlay");
}

TEST_F(QuizScene, AGamePlayedWithTheButtonsEndsOnTheGameOverMenuWithItsScore) {
  OpenFromHub();
  ASSERT_TRUE(Press("TutorialOkButton"));
  h->Frame();
  EXPECT_FALSE(Shown("TutorialPanel"));
  ASSERT_TRUE(Press("PlayButton"));
  h->Advance(0.5);
  ASSERT_TRUE(Shown("GAME"));
  EXPECT_FALSE(Shown("MENU"));

  // Three right answers, the first ones marked by the hint.
  for (int n = 0; n < 3; ++n) {
    // The button is worked out again on each round because an answer brings a new question. The
    // check that follows keeps -1 from reaching Hint or the button's name.
    int right = RightButton();
    ASSERT_GE(right, 0);
    EXPECT_TRUE(game->Hint(right)->activeSelf());
    ASSERT_TRUE(Press("Answer" + std::to_string(right)));
    h->Advance(0.3);
  }
  EXPECT_EQ(game->_score, 3);
  EXPECT_EQ(game->pointsText->text, "3");

  // No more answers are given, so the game runs out by itself. The limit of 15 is above the total
  // time of 10 that the opening test checks.
  ASSERT_TRUE(h->harness().RunUntil([&] { return Shown("GameOverMenu"); }, 15));
  h->Advance(0.5);
  EXPECT_FALSE(Shown("GAME"));
  EXPECT_EQ(engine::Prefs::GetInt("LAST_SCORE"), 3);
  // The best score equals the last one, and the new-best mark shows, only because no score of 3 or
  // more was stored before this game.
  EXPECT_EQ(engine::Prefs::GetInt("BEST_SCORE"), 3);
  EXPECT_TRUE(Shown("NewBest"));
  EXPECT_EQ(logic->G->text, "O");
  EXPECT_EQ(engine::GameObject::Find("ScoreValue")->GetComponent<engine::Text>()->text, "3");

  // Settings and back, then another game.
  ASSERT_TRUE(Press("SettingsButton"));
  h->Advance(0.5);
  EXPECT_TRUE(Shown("SETTING"));
  ASSERT_TRUE(Press("CloseSettingsButton"));
  h->Advance(0.5);
  EXPECT_TRUE(Shown("MENU"));
  ASSERT_TRUE(Press("PlayAgainButton"));
  h->Advance(0.5);
  EXPECT_TRUE(Shown("GAME"));
  // The score was 3 when the first game ended, so 0 shows that playing again starts the count
  // afresh.
  EXPECT_EQ(game->_score, 0);
}

}  // namespace
}  // namespace mathquiz::content
