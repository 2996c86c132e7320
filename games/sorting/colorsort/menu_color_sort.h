#pragma once
// The liquid game's menu: the play button opens the mode panel, whose four
// buttons start the current level of Easy, Normal, Hard or Expert.
#include <string>

#include "engine/core/game_object.h"
#include "engine/scene/scene_singleton.h"
#include "engine/ui/graphic.h"
#include "games/sorting/kit/color_sort_kit.h"

namespace MainMenuColorSort {

class GameModePanelColorSort;

class UIManagerColorSort
    : public engine::SceneSingleton<UIManagerColorSort, engine::SingletonLifetime::Latest> {
 public:
  // Authored.
  engine::Ref<LevelsPanelColorSort> _levelsPanel;
  engine::Ref<GameModePanelColorSort> _gameModePanel;

  LevelsPanelColorSort* LevelsPanel() const { return _levelsPanel.get(); }
  GameModePanelColorSort* GameModePanel() const { return _gameModePanel.get(); }
};

class MenuPanelColorSort : public engine::Behaviour {
 public:
  // Shows the mode panel (animated); nothing while it is showing already.
  void OnClickPlay();
};

class GameModePanelColorSort : public GameColorSort::ShowHidableColorSort {
 public:
  static constexpr const char* kCompletedTitle = "Congratulations!";
  static constexpr const char* kCompletedMessage = "You have successfully completed this Game Mode";

  // Authored: the level line under each mode button (Easy ... Expert).
  engine::Ref<engine::Text> _modeLevelTxt[4];

  // Starts the level the mode's hub counter points at. A mode whose every
  // level has been won shows the end-of-mode message and stays in the menu.
  void OnClickButton(int mode);

  void OnEnable() override;

 protected:
  const char* PanelKind() const override { return "GameModePanel"; }
};

}  // namespace MainMenuColorSort
