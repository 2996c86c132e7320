/*
 * Handles the buttons of the menu, settings, pause and quit screens and moves the player between
 * them. Most handlers first ask CanInput, so a tap during an input lock is dropped, then play the
 * click and activate or deactivate a screen held by the stack manager. Choosing a mode stores it
 * in the game controller before the game play is activated. The pause screen stops the clock of a
 * clock mode when it is enabled and restarts it when disabled, unless the player is leaving for
 * the main menu.
 */
#include "games/blockpuzzle/screens.h"

#include "games/blockpuzzle/gameplay.h"
#include "games/blockpuzzle/navigation.h"

namespace blockpuzzle {

using E = ExtentionMethodsBlockPuzzle;

namespace {

StackManagerBlockPuzzle* Stack() { return StackManagerBlockPuzzle::Instance(); }

const char* ButtonNameOf(GameModeBlockPuzzle mode) {
  switch (mode) {
    case GameModeBlockPuzzle::CLASSIC:
      return "btn-classic";
    case GameModeBlockPuzzle::TIMED:
      return "btn-timed";
    case GameModeBlockPuzzle::BLAST:
      return "btn-blast";
    case GameModeBlockPuzzle::ADVANCE:
      return "btn-advance";
    case GameModeBlockPuzzle::CHALLENGE:
      return "btn-challenge";
  }
  return "";
}

// The clock of the running game in the clock modes, or null.
TimerBlockPuzzle* RunningClock() {
  // Existing() never creates the game play, which matters because OnDisable also comes through
  // here, possibly while the scene's objects are being torn down.
  auto* gameplay = GamePlayBlockPuzzle::Existing();
  if (!gameplay || !HasClock(GameControllerBlockPuzzle::gameMode)) return nullptr;
  return gameplay->timeSlider.get();
}

}  // namespace

// The mode selection opens by itself when the main screen starts, through the same path as a tap,
// so an input lock at that moment keeps it closed.
void MainScreenBlockPuzzle::Start() { OnPlayButtonPressed(); }

void MainScreenBlockPuzzle::OnPlayButtonPressed() {
  if (!CanInput()) return;
  PlayClick();
  if (auto* stack = Stack()) E::Activate(stack->selectModeScreen.get());
}

// Shows or hides the button of each listed mode by its isActive flag. A mode missing from the list
// leaves its button as authored, and a button that is not found is skipped.
void SelectModeBlockPuzzle::Awake() {
  auto* info = GameInfoBlockPuzzle::Instance();
  if (!info || !mainContent) return;
  for (const GameModesInfo& mode : info->gameModesInfo)
    if (engine::Transform* button = mainContent->transform().Find(ButtonNameOf(mode.gameMode)))
      button->gameObject().SetActive(mode.isActive);
}

void SelectModeBlockPuzzle::StartMode(GameModeBlockPuzzle mode) {
  if (!CanInput()) return;
  PlayClick();
  // Set before ActivateGamePlay, so that whatever the activation runs already sees the chosen
  // mode.
  GameControllerBlockPuzzle::gameMode = mode;
  auto* stack = Stack();
  if (!stack) return;
  stack->ActivateGamePlay();
  E::Deactivate(stack->mainMenu.get());
  E::Deactivate(stack->selectModeScreen.get());
}

void SelectModeBlockPuzzle::OnCloseButtonPressed() {
  if (!CanInput()) return;
  PlayClick();
  if (auto* stack = Stack()) E::Deactivate(stack->selectModeScreen.get());
}

void OptionPanelBlockPuzzle::OnSettingsButtonPressed() {
  if (!CanInput()) return;
  PlayClick();
  if (auto* stack = Stack()) E::Activate(stack->settingsScreen.get());
}

void OptionPanelBlockPuzzle::OnSelectLanguageButtonPressed() {
  PlayClick();
  if (auto* stack = Stack()) E::Activate(stack->selectLanguageScreen.get());
}

void OptionPanelBlockPuzzle::OnMessagesButtonPressed() {
  if (CanInput()) PlayClick();
}
void OptionPanelBlockPuzzle::OnRateButtonPressed() {
  if (CanInput()) PlayClick();
}
void OptionPanelBlockPuzzle::OnShareButtonPressed() {
  if (CanInput()) PlayClick();
}

void Settings::OnRateButtonPressed() {
  if (CanInput()) PlayClick();
}

void Settings::OnCloseButtonPressed() {
  if (!CanInput()) return;
  PlayClick();
  E::Deactivate(&gameObject());
}

void Settings::OnSelectLanguageButtonPressed() {
  if (!CanInput()) return;
  if (auto* stack = Stack()) E::Activate(stack->selectLanguageScreen.get());
  E::Deactivate(&gameObject());
}

void PausedScreenBlockPuzzle::OnEnable() {
  // The flag survives from the last time the screen was open; left true after a trip home, it
  // would keep the clock stopped when the next pause is closed.
  hasGameExit = false;
  if (TimerBlockPuzzle* clock = RunningClock()) clock->PauseTimer();
}

void PausedScreenBlockPuzzle::OnDisable() {
  if (hasGameExit) return;
  if (TimerBlockPuzzle* clock = RunningClock()) clock->ResumeTimer();
}

void PausedScreenBlockPuzzle::OnHomeButtonPressed() {
  if (!CanInput()) return;
  // Must be set before this object is deactivated below, because OnDisable reads it to decide
  // whether the clock resumes.
  hasGameExit = true;
  PlayClick();
  auto* stack = Stack();
  if (!stack) return;
  E::Activate(stack->mainMenu.get());
  stack->DeactivateGamePlay();
  E::Deactivate(&gameObject());
}

void PausedScreenBlockPuzzle::OnResetButtonPressed() {
  if (!CanInput()) return;
  PlayClick();
  StartRoutine(ResetGame());
}

// Restarts the game in the same mode by switching the game play off and, 0.1 seconds later, on
// again. The pause screen closes last with hasGameExit still false, so OnDisable resumes the clock
// of the restarted game.
engine::Routine PausedScreenBlockPuzzle::ResetGame() {
  auto* stack = Stack();
  if (!stack) co_return;
  stack->DeactivateGamePlay();
  co_await engine::Seconds(0.1);
  stack->ActivateGamePlay();
  E::Deactivate(&gameObject());
}

void PausedScreenBlockPuzzle::OnCloseButtonPressed() {
  if (!CanInput()) return;
  PlayClick();
  E::Deactivate(&gameObject());
}

void QuitconfirmGameBlockPuzzle::OnStayButtonPressed() {
  if (!CanInput()) return;
  PlayClick();
  E::Deactivate(&gameObject());
}

void QuitconfirmGameBlockPuzzle::OnQuitButtonPressed() {
  if (!CanInput()) return;
  PlayClick();
  if (auto* controller = GameControllerBlockPuzzle::Instance()) controller->QuitGame();
}

}  // namespace blockpuzzle
