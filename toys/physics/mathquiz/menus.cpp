/*
 * Three behaviours act around a game over: MenuLogic picks the menu's content, MenuGameOver fills
 * in the stored scores and asks for ads, and RateUsManager counts game overs through
 * GameManager::OnGameOver. The rate prompt keeps one stored number, the games counted so far or -1
 * for no more prompts. Its popup fades in, then gets its button listeners, and loses them once an
 * answer has faded it out.
 */
#include "toys/physics/mathquiz/menus.h"

#include <string>

#include "engine/core/math.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "shell/ad_manager.h"
#include "toys/physics/mathquiz/game_manager.h"
#include "toys/physics/mathquiz/score_manager.h"

namespace Wren::MathGame {

using engine::Prefs;

namespace {
constexpr const char* kPlayedKey = "NUMOFLEVELPLAYED";
}

// ---- MenuLogic ---------------------------------------------------------------

void MenuLogic::ResetLetters() {
  if (!Title) return;
  for (engine::Transform* letter : Title->transform().children())
    letter->SetLocalScale(engine::Vector3::One());
}

// The first enabling after Awake shows the first-time content; each later one shows the game-over
// content and rewrites the eight title letters to GAMEOVER.
void MenuLogic::OnEnable() {
  ResetLetters();
  if (FirstTimeMenu) FirstTimeMenu->SetActive(firstTime);
  if (GameOverMenu) GameOverMenu->SetActive(!firstTime);
  if (!firstTime) {
    const engine::Ref<engine::Text>* letters[] = {&M, &A, &T, &H, &G, &A_, &M_, &E};
    const char* gameOver[] = {"G", "A", "M", "E", "O", "V", "E", "R"};
    for (int i = 0; i < 8; ++i)
      if (*letters[i]) (*letters[i])->text = gameOver[i];
  }
  firstTime = false;
}

void MenuLogic::OnDisable() { ResetLetters(); }

void MenuLogic::Start() {
  // GameManager stores this key once five right answers have been given; until then the panel
  // opens here.
  if (!Prefs::HasKey("TutorialBricks") && tutorialPanel) tutorialPanel->SetActive(true);
}

// ---- MenuGameOver ------------------------------------------------------------

void MenuGameOver::OnEnable() {
  // The values come from storage, so SaveScore must have run before this object is enabled.
  if (level) level->text = std::to_string(ScoreManager::GetLastLevel());
  if (score) score->text = std::to_string(ScoreManager::GetLastScore());
  if (bestScore) bestScore->text = std::to_string(ScoreManager::GetBestScore());
  if (newBestScoreLabel) newBestScoreLabel->SetActive(ScoreManager::GetLastScoreIsBest());
  if (auto* ads = shell::AdManager::Instance()) ads->ShowBanner();
  if (adcountMath % 2 == 0) shell::AdManager::StartInterstitial("Math_GameOver", interstitialDelay);
  adcountMath += 1;
}

// ---- RateUsManager -----------------------------------------------------------

void RateUsManager::Awake() {
  if (!popupCanvasGroup) return;
  popupCanvasGroup->alpha = 0;
  popupCanvasGroup->gameObject().SetActive(false);
}

void RateUsManager::OnEnable() {
  // OnGameOver is static and can outlive this component, which the callback captures, so OnDisable
  // has to remove the listener.
  game_over_listener_ =
      GameManager::OnGameOver.AddListener(*this, [this] { CheckIfPromptRateDialogue(); });
}

void RateUsManager::OnDisable() {
  GameManager::OnGameOver.RemoveListener(game_over_listener_);
  game_over_listener_ = 0;
}

void RateUsManager::CheckIfPromptRateDialogue() {
  int played = Prefs::GetInt(kPlayedKey, 0);
  if (played == -1) return;
  // With the limit at 30, the first 30 game overs raise the count to 30 and the 31st prompts.
  // Prompting leaves the count alone, so the next game over asks again if no button was pressed.
  if (NumberOfLevelPlayedToShowRateUs < played + 1)
    PromptPopup();
  else
    Prefs::SetInt(kPlayedKey, played + 1);
  Prefs::Save();
}

void RateUsManager::PromptPopup() {
  if (!popupCanvasGroup) return;
  popupCanvasGroup->alpha = 0;
  popupCanvasGroup->gameObject().SetActive(true);
  // The listeners are added only when the fade-in ends, so a click during the fade reaches none of
  // these handlers.
  RunFade(0, 1, [this] { AddButtonListeners(); });
}

void RateUsManager::HidePopup() {
  RunFade(1, 0, [this] {
    if (popupCanvasGroup) popupCanvasGroup->gameObject().SetActive(false);
    RemoveButtonListeners();
  });
}

void RateUsManager::Answer(int stored) {
  Prefs::SetInt(kPlayedKey, stored);
  Prefs::Save();
  HidePopup();
}

// Yes and Never both store -1, which ends the prompts for good; Later stores 0, so the count
// starts over.
void RateUsManager::OnClickedYes() { Answer(-1); }
void RateUsManager::OnClickedLater() { Answer(0); }
void RateUsManager::OnClickedNever() { Answer(-1); }

void RateUsManager::AddButtonListeners() {
  RemoveButtonListeners();  // a prompt shown again keeps one listener per button
  if (btnYes) button_listeners_[0] = btnYes->onClick.AddListener([this] { OnClickedYes(); });
  if (btnLater) button_listeners_[1] = btnLater->onClick.AddListener([this] { OnClickedLater(); });
  if (btnNever) button_listeners_[2] = btnNever->onClick.AddListener([this] { OnClickedNever(); });
}

void RateUsManager::RemoveButtonListeners() {
  engine::Button* buttons[] = {btnYes.get(), btnLater.get(), btnNever.get()};
  for (int i = 0; i < 3; ++i) {
    if (buttons[i] && button_listeners_[i])
      buttons[i]->onClick.RemoveListener(button_listeners_[i]);
    button_listeners_[i] = 0;
  }
}

void RateUsManager::RunFade(float from, float to, std::function<void()> end) {
  // A fade cut short never calls its end, and the new one starts at its own from value rather than
  // at the current alpha.
  if (fade_) StopRoutine(fade_);
  fade_ = StartRoutine(Fade(from, to, fadeTime, std::move(end)));
}

engine::Routine RateUsManager::Fade(float from, float to, float duration,
                                    std::function<void()> end) {
  if (!popupCanvasGroup) co_return;
  popupCanvasGroup->alpha = from;
  float timer = 0;
  for (;;) {
    co_await engine::NextFrame();
    if (!popupCanvasGroup) co_return;
    timer += engine::Time::deltaTime();
    float w = duration > 0 ? engine::mathf::Clamp01(timer / duration) : 1;
    popupCanvasGroup->alpha = from + (to - from) * w;
    // The last step can overshoot the duration; w is clamped, so alpha does not pass its target.
    if (timer > duration) break;
  }
  popupCanvasGroup->alpha = to;
  end();
}

}  // namespace Wren::MathGame
