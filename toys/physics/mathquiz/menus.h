#pragma once
// The quiz's menu panel: its first-time and game-over contents, the title
// letters and the tutorial panel; the game-over content with the scores,
// the banner and every other game-over interstitial; and the rate prompt
// that shows after a number of counted games until it is answered.
#include <array>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace Wren::MathGame {

class MenuLogic : public engine::Behaviour {
 public:
  // Authored.
  engine::Ref<engine::GameObject> FirstTimeMenu, GameOverMenu;
  engine::Ref<engine::GameObject> Title;  // its children are the letters
  engine::Ref<engine::Text> M, A, T, H, G, A_, M_, E;
  engine::Ref<engine::GameObject> tutorialPanel;

  bool firstTime = true;

  void Awake() override { firstTime = true; }
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void ResetLetters();
};

// The first-time tutorial panel: its button closes it.
class TutorialPanel : public engine::Behaviour {
 public:
  void Close() { gameObject().SetActive(false); }
};

class MenuGameOver : public engine::Behaviour {
 public:
  // Game-over menus shown this run: the 1st, 3rd, 5th ... ask for an interstitial.
  static inline int adcountMath = 0;

  // Authored.
  engine::Ref<engine::Text> level, score, bestScore;
  engine::Ref<engine::GameObject> newBestScoreLabel;
  float interstitialDelay = 1;

  void OnEnable() override;
};

class RateUsManager : public engine::Behaviour {
 public:
  // Authored.
  int NumberOfLevelPlayedToShowRateUs = 30;
  engine::Ref<engine::Button> btnYes, btnLater, btnNever;
  engine::Ref<engine::CanvasGroup> popupCanvasGroup;
  float fadeTime = 1;

  // At a game over: counts the game, or shows the prompt once enough were counted.
  void CheckIfPromptRateDialogue();
  void PromptPopup();
  void HidePopup();
  void OnClickedYes();
  void OnClickedLater();
  void OnClickedNever();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { RemoveButtonListeners(); }

 private:
  engine::Routine Fade(float from, float to, float duration, std::function<void()> end);
  void RunFade(float from, float to, std::function<void()> end);
  void AddButtonListeners();
  void RemoveButtonListeners();
  void Answer(int stored);

  uint64_t game_over_listener_ = 0;
  std::array<uint64_t, 3> button_listeners_{};
  engine::RoutineHandle fade_;
};

}  // namespace Wren::MathGame
