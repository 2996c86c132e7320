#pragma once
// The quiz game: an equation with one part hidden and four answer buttons,
// a time bar that drains faster as the level rises, a refill for each right
// answer and a fifth of the bar lost for each wrong one. Every fifth right
// answer raises the level. The game starts whenever the component is
// enabled and ends when the bar is empty.
#include <array>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "shell/gameplay_ad_countdown.h"
#include "toys/physics/mathquiz/question.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace MenuTovane {
class MenuManager;
}

namespace Wren::MathGame {

class GameManager : public engine::Behaviour {
 public:
  // Raised at every game over.
  static inline engine::Event<> OnGameOver;

  // Authored.
  engine::AudioClipPtr goodAnswerSound, falsedAnswerSound;
  int timeTotalGame = 10;  // the time bar's maximum and a right answer's refill
  engine::Color NORMAL_COLOR, GOOD_COLOR, FAIL_COLOR;
  engine::Ref<engine::Image> BACKGROUND_BACK;
  engine::Prefab ParticleSystemSuccessPrefab;
  engine::Ref<engine::Text> point;       // the score at the start of a game
  engine::Ref<engine::Text> pointsText;  // the score after each right answer
  engine::Ref<engine::GameObject> QUESTIONS_GO, BUTTONS_GO;
  engine::Ref<engine::Text> questionNumber1, questionOperator, questionNumber2, questionResult;
  std::array<engine::Ref<engine::Text>, 4> reponses;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> levelText;
  // The timed countdown to the gameplay interstitial.
  shell::GameplayAdCountdown countdown;
  int operatorFontSize = 130;  // the "+" and "-" answer labels
  int numberFontSize = 90;
  float flashTime = 0.3f;
  float nextQuestionDelay = 0.21f;
  int burstParticles = 50;
  float burstLifetime = 2;  // the success burst is removed after this
  // Bounds on the draws of a question and of its answers; reaching them is
  // a logged error with a safe question or answers instead.
  int maxQuestionDraws = 10000;
  int maxAnswerDraws = 10000;

  // State.
  int level = 1;
  int _score = 0;
  int GOODANSWER = 0;  // the hidden number, or the operator code
  int _result = 0, _number1 = 0, _number2 = 0, _operateur = -1;
  int index = 0;  // right answers since the component was created (the tutorial)

  void StartGame();
  void ChooseOperator();
  void CreateQuestion(int operateur);
  void SetText(int n1, int n2, int oper, int result);
  static std::string GetOperator(int oper) { return QuizRules::OperatorText(oper); }
  // An answer button's label.
  void OnClicked(engine::Text& text);
  void GameOver();
  void PlaySoundGood();
  void PlaySoundFalse();
  void PlayMusic();
  void StopMusic();

  // The hint object of answer button i (its label's first child), if any.
  engine::GameObject* Hint(int i) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Routine Timer();
  engine::Routine NextQuestion();
  engine::Routine Flash(engine::Color colour);
  void StartFlash(engine::Color colour);
  void Tutorial();
  bool HoldsAnswer(int i) const;
  MenuTovane::MenuManager* menuManager();

  int hiddenPart_ = -1;  // 0 first number, 1 operator, 2 second number, 3 result
  engine::RoutineHandle flash_;
  engine::Ref<MenuTovane::MenuManager> menu_manager_;
};

}  // namespace Wren::MathGame
