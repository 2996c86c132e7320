#pragma once
// The navigation screens: main screen, mode selection, options, settings, pause and the quit
// confirmation. Their handlers are bound to authored buttons by the scene recipe.
#include "engine/core/game_object.h"
#include "games/blockpuzzle/data/game_mode.h"

namespace blockpuzzle {

class MainScreenBlockPuzzle : public engine::Behaviour {
 public:
  // Opens the mode selection (the main screen's play button).
  void OnPlayButtonPressed();
  void Start() override;
};

class SelectModeBlockPuzzle : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> mainContent;

  void OnClassicButtonPressed() { StartMode(GameModeBlockPuzzle::CLASSIC); }
  void OnTimedButtonPressed() { StartMode(GameModeBlockPuzzle::TIMED); }
  void OnBlastButtonPressed() { StartMode(GameModeBlockPuzzle::BLAST); }
  void OnAdvanceButtonPressed() { StartMode(GameModeBlockPuzzle::ADVANCE); }
  void OnChallengeButtonPressed() { StartMode(GameModeBlockPuzzle::CHALLENGE); }
  void OnCloseButtonPressed();

  void Awake() override;

 private:
  void StartMode(GameModeBlockPuzzle mode);
};

class OptionPanelBlockPuzzle : public engine::Behaviour {
 public:
  void OnSettingsButtonPressed();
  void OnMessagesButtonPressed();
  void OnRateButtonPressed();
  void OnSelectLanguageButtonPressed();
  void OnShareButtonPressed();
};

class Settings : public engine::Behaviour {
 public:
  void OnRateButtonPressed();
  void OnCloseButtonPressed();
  void OnSelectLanguageButtonPressed();
};

class PausedScreenBlockPuzzle : public engine::Behaviour {
 public:
  bool hasGameExit = false;

  void OnHomeButtonPressed();
  void OnResetButtonPressed();
  void OnCloseButtonPressed();

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine ResetGame();
};

class QuitconfirmGameBlockPuzzle : public engine::Behaviour {
 public:
  void OnStayButtonPressed();
  void OnQuitButtonPressed();
};

}  // namespace blockpuzzle
