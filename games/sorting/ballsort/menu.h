#pragma once
// The ball-sort splash and menu: the play button, the mode panel whose
// buttons start a mode at the hub's level counter, and the splash that waits
// for the consent panel before it opens the menu.
#include "engine/core/engine.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_singleton.h"
#include "games/sorting/kit/ball_sort_kit.h"

namespace MainMenuu {

class GameModePanel : public Game::ShowHidable {
 public:
  void Start() override;
  // Starts the mode's current level (0 Easy, 1 Normal, 2 Hard; other numbers
  // do nothing). A mode whose counter stands past its last level has no
  // level to start: the end-of-mode message is shown and the menu stays.
  void OnClickButton(int mode);

 protected:
  const char* PanelKind() const override { return "GameModePanel"; }
};

class UIManager : public engine::SceneSingleton<UIManager, engine::SingletonLifetime::Latest> {
 public:
  // Authored.
  engine::Ref<LevelsPanel> _levelsPanel;
  engine::Ref<GameModePanel> _gameModePanel;

  LevelsPanel* GetLevelsPanel() const { return _levelsPanel.get(); }
  GameModePanel* GetGameModePanel() const { return _gameModePanel.get(); }
};

class MenuPanel : public engine::Behaviour {
 public:
  void OnClickPlay();
};

class SplashLoading : public engine::Behaviour {
 public:
  void Start() override;

 private:
  engine::Routine WaitForConsent();
};

}  // namespace MainMenuu
