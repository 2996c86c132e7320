/*
 * Two routines and the answer clicks drive a game. Timer drains the slider until it calls
 * GameOver, while OnClicked compares a label with GOODANSWER and, when it matches, starts
 * NextQuestion, which after a short wait goes through ChooseOperator, CreateQuestion and SetText.
 * SetText sets GOODANSWER, hiddenPart_ and the button labels together; Tutorial reads all three,
 * so it has to come last. The last question stays in the fields because the next draw must differ
 * from it.
 */
#include "toys/physics/mathquiz/game_manager.h"

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/render/particles.h"
#include "engine/time/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "toys/physics/mathquiz/menu_manager.h"
#include "toys/physics/mathquiz/score_manager.h"

namespace Wren::MathGame {

using engine::Log;

namespace {
constexpr const char* kTutorialKey = "TutorialBricks";

void SetLabel(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

void ShowSelected(const engine::Ref<engine::Text>& text, bool show) {
  if (!text) return;
  engine::Transform* parent = text->transform().parent();
  engine::Transform* selected = parent ? parent->Find("Selected") : nullptr;
  if (selected) selected->gameObject().SetActive(show);
}

void PlayState(const engine::Ref<engine::GameObject>& object, const char* state) {
  if (!object) return;
  if (auto* animator = object->GetComponent<engine::Animator>()) animator->Play(state);
}
}  // namespace

void GameManager::OnEnable() {
  engine::Application::SetTargetFrameRate(60);
  StartGame();
}

void GameManager::OnDisable() { StopMusic(); }

void GameManager::Update() { countdown.Tick(); }

MenuTovane::MenuManager* GameManager::menuManager() {
  if (!menu_manager_) menu_manager_ = engine::FindObjectOfType<MenuTovane::MenuManager>(true);
  return menu_manager_.get();
}

// The level is reset before ChooseOperator, which reads it for the operators and the number
// ranges. The last question and index are kept, so a new game does not open on the question the
// previous one ended with, and the tutorial goes on where it was.
void GameManager::StartGame() {
  PlayMusic();
  level = 1;
  _score = 0;
  SetLabel(point, "0");
  SetLabel(levelText, "Level " + std::to_string(level));
  ChooseOperator();
  StartRoutine(Timer());
}

engine::Routine GameManager::Timer() {
  if (!slider) {
    Log::Error("MathGame: the game has no time bar; it cannot end");
    co_return;
  }
  slider->SetMaxValue(static_cast<float>(timeTotalGame));
  slider->SetValue(static_cast<float>(timeTotalGame));
  for (;;) {
    // The level is read again at each step, so a level gained speeds up the drain at once. Level 1
    // takes 0.02 a step, so a full bar of 10 lasts about 500 steps; level 4 takes 0.03, about 334
    // steps.
    float step = std::sqrt(static_cast<float>(level)) / 100.f + 0.01f;
    slider->SetValue(slider->value() - step);
    if (slider->value() == 0) {
      GameOver();
      co_return;
    }
    co_await engine::Seconds(0.01);
  }
}

// The upper bound is exclusive: a count of 2 at level 1 draws code 0 or 1, plus or minus.
void GameManager::ChooseOperator() {
  CreateQuestion(engine::Random::Range(0, QuizRules::OperatorCount(level)));
}

void GameManager::CreateQuestion(int operateur) {
  // The field order follows Question. Before the first question _operateur is -1, which no
  // accepted question has, so nothing counts as a repeat.
  Question previous{_result, _number1, _number2, _operateur};
  auto drawn =
      QuizRules::Create(operateur, level, previous, engine::Random::Source(), maxQuestionDraws);
  if (!drawn) {
    Log::Errorf("MathGame: no question for operator ", operateur, " at level ", level, " in ",
                maxQuestionDraws, " draws; asking a fixed one");
    drawn = QuizRules::Fallback(previous);
  }
  _result = drawn->result;
  _number1 = drawn->number1;
  _number2 = drawn->number2;
  _operateur = drawn->operateur;
  SetText(_number1, _number2, _operateur, _result);
}

void GameManager::SetText(int n1, int n2, int oper, int result) {
  int hidden = engine::Random::Range(0, 4);
  hiddenPart_ = hidden;
  SetLabel(questionNumber1, hidden == 0 ? "?" : std::to_string(n1));
  SetLabel(questionOperator, hidden == 1 ? "?" : GetOperator(oper));
  SetLabel(questionNumber2, hidden == 2 ? "?" : std::to_string(n2));
  SetLabel(questionResult, hidden == 3 ? "?" : std::to_string(result));
  // Indexed by hidden: for 3 + 4 = 7 the parts are 3, 0, 4, 7, so hidden 1 makes GOODANSWER 0, the
  // code of plus.
  const int parts[4] = {n1, oper, n2, result};
  GOODANSWER = parts[hidden];
  ShowSelected(questionNumber1, hidden == 0);
  ShowSelected(questionOperator, hidden == 1);
  ShowSelected(questionNumber2, hidden == 2);
  ShowSelected(questionResult, hidden == 3);

  // The buttons show the operators in code order, so button i stands for code i and HoldsAnswer
  // can compare the index alone.
  if (hidden == 1) {
    for (int i = 0; i < 4; ++i) {
      if (!reponses[i]) continue;
      reponses[i]->text = GetOperator(i);
      // Only + and - get the operator size; x and ÷ keep the size their label already had.
      if (i < 2) reponses[i]->fontSize = operatorFontSize;
    }
  } else {
    auto answers = QuizRules::Candidates(GOODANSWER, engine::Random::Source(), maxAnswerDraws);
    for (int i = 0; i < 4; ++i) {
      if (!reponses[i]) continue;
      reponses[i]->text = std::to_string(answers[i]);
      reponses[i]->fontSize = numberFontSize;
    }
  }
  Tutorial();
}

engine::GameObject* GameManager::Hint(int i) const {
  if (!reponses[i] || reponses[i]->transform().childCount() == 0) return nullptr;
  return &reponses[i]->transform().GetChild(0)->gameObject();
}

bool GameManager::HoldsAnswer(int i) const {
  if (!reponses[i]) return false;
  if (hiddenPart_ == 1) return i == GOODANSWER;  // the operator: the button at its code
  auto value = QuizRules::ParseAnswer(reponses[i]->text);
  return value && *value == GOODANSWER;
}

// While index is 0 to 4 the hint shows only on the button that holds the answer. The first
// question after five right answers hides all hints and stores the key; its presence counts, not
// its value, and MenuLogic::Start tests it too.
void GameManager::Tutorial() {
  Log::Debug("Tutorial");
  if (engine::Prefs::HasKey(kTutorialKey) || index > 5) return;
  Log::Debug(std::to_string(index));
  if (index == 5) {
    for (int i = 0; i < 4; ++i)
      if (auto* hint = Hint(i)) hint->SetActive(false);
    engine::Prefs::SetInt(kTutorialKey, 0);
    return;
  }
  for (int i = 0; i < 4; ++i)
    if (auto* hint = Hint(i)) hint->SetActive(HoldsAnswer(i));
}

// A sign parses to its operator code and a number to its value, so one comparison with GOODANSWER
// serves both kinds of question. A wrong answer leaves the same question on screen.
void GameManager::OnClicked(engine::Text& text) {
  auto answer = QuizRules::ParseAnswer(text.text);
  if (!answer) {
    Log::Errorf("MathGame: the answer label ", Log::Quote(text.text),
                " is neither an operator nor a number; the click is ignored");
    return;
  }
  if (*answer != GOODANSWER) {
    // The division is between integers: a total of 10 costs 2, and 12 would also cost 2.
    if (slider) slider->SetValue(slider->value() - static_cast<float>(timeTotalGame / 5));
    PlaySoundFalse();
    StartFlash(FAIL_COLOR);
    return;
  }
  _score += 1;
  if (_score % 5 == 0) {
    level += 1;
    SetLabel(levelText, "Level " + std::to_string(level));
  }
  SetLabel(pointsText, std::to_string(_score));
  StartRoutine(NextQuestion());
  if (slider) slider->SetValue(slider->value() + static_cast<float>(timeTotalGame));
  StartFlash(GOOD_COLOR);
  PlayState(BUTTONS_GO, "AnimButtonGame");
  PlaySoundGood();
  // Tutorial runs for the next question after the wait in NextQuestion and so sees this new count.
  index += 1;
}

engine::Routine GameManager::NextQuestion() {
  PlayState(QUESTIONS_GO, "AnimQuestionChange");
  if (ParticleSystemSuccessPrefab && point) {
    engine::Vector3 at = point->transform().position() + engine::Vector3{0, 0, 2};
    engine::GameObject& burst =
        engine::Instantiate(ParticleSystemSuccessPrefab, at, engine::Quaternion::Identity());
    if (auto* particles = burst.GetComponentInChildren<engine::ParticleSystem>())
      particles->Emit(burstParticles);
    engine::Object::Destroy(&burst, burstLifetime);
  }
  co_await engine::Seconds(nextQuestionDelay);
  ChooseOperator();
}

// A flash still running is stopped first, as two would write the background colour in the same
// frames.
void GameManager::StartFlash(engine::Color colour) {
  if (flash_) StopRoutine(flash_);
  flash_ = StartRoutine(Flash(colour));
}

engine::Routine GameManager::Flash(engine::Color colour) {
  float remaining = flashTime;
  for (;;) {
    if (!BACKGROUND_BACK) co_return;
    // w falls from 1 to 0: with 0.1 s left of 0.3 the background is one third flash colour. The
    // last pass has w at 0 and leaves NORMAL_COLOR exactly.
    float w = flashTime > 0 ? engine::mathf::Clamp01(remaining / flashTime) : 0;
    BACKGROUND_BACK->color = engine::Color::Lerp(NORMAL_COLOR, colour, w);
    if (remaining <= 0) co_return;
    co_await engine::NextFrame();
    remaining -= engine::Time::deltaTime();
  }
}

void GameManager::GameOver() {
  // Saved before the menu opens, because its game-over labels read the level and scores back from
  // storage when they are enabled.
  ScoreManager::SaveScore(_score, level);
  if (auto* menus = menuManager()) menus->GoToMenu();
  Log::Info("MathGame: the score is kept on this device; leaderboards need a game-services add-on");
  OnGameOver.Invoke();
}

void GameManager::PlaySoundGood() {
  if (auto* source = GetComponent<engine::AudioSource>(); source && goodAnswerSound)
    source->PlayOneShot(goodAnswerSound);
}

void GameManager::PlaySoundFalse() {
  if (auto* source = GetComponent<engine::AudioSource>(); source && falsedAnswerSound)
    source->PlayOneShot(falsedAnswerSound);
}

void GameManager::PlayMusic() {
  if (auto* source = GetComponent<engine::AudioSource>()) source->Play();
}

void GameManager::StopMusic() {
  if (auto* source = GetComponent<engine::AudioSource>()) source->Stop();
}

}  // namespace Wren::MathGame
