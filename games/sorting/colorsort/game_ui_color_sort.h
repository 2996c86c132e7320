#pragma once
// The liquid game's in-game interface: the manager that answers a won level
// with the win effect and the level-complete panel, the bar (level number,
// undo, restart, skip by rewarded ad, menu), the level-complete panel and the
// pause panel.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_singleton.h"
#include "engine/ui/graphic.h"
#include "games/sorting/kit/color_sort_kit.h"

namespace GameColorSort {

class LevelCompletePanelColorSort;

class UIManagerColorSort
    : public engine::SceneSingleton<UIManagerColorSort, engine::SingletonLifetime::Latest> {
 public:
  static constexpr const char* kInterstitialPlacement = "LevelCompletePanel_WaterSorting";
  static constexpr const char* kCompletedTitle = "Congratulations!";
  static constexpr const char* kCompletedMessage = "You have successfully completed this Game Mode";

  // Authored.
  engine::Ref<LevelCompletePanelColorSort> _levelCompletePanel;
  engine::Prefab _winEffect;

  // Listens for won levels while enabled.
  void OnEnable() override;

  // The next level of the mode, or the end-of-mode message when there is none.
  void LoadNextLevel();

 private:
  engine::Routine CompletionSequence();
};

class GamePlayPanelColorSort : public ShowHidableColorSort {
 public:
  static constexpr const char* kSkipPlacement = "ColorSortLevelSkip";

  // Authored.
  engine::Ref<engine::Text> _lvlTxt;
  engine::Ref<engine::GameObject> txtTutorial;  // shown in level 1 only

  // The bar of the current play scene (found on first use).
  static GamePlayPanelColorSort* Instance();

  void Start() override;
  void OnDestroy() override;

  void OnClickUndo();
  void OnClickRestart();
  // Asks for a rewarded ad; the reward skips the level.
  void OnClickSkip();
  // The reward: the level counts as completed and the next one starts.
  void SkipLevelDone();
  // Opens the pause panel.
  void OnClickMenu();

 protected:
  const char* PanelKind() const override { return "GamePlayPanel"; }

 private:
  static inline engine::Ref<GamePlayPanelColorSort> instance_;
};

class LevelCompletePanelColorSort : public ShowHidableColorSort {
 public:
  // Authored.
  engine::Ref<engine::Text> _toastTxt;
  engine::Ref<engine::Text> _levelTxt;
  std::vector<std::string> _toasts;

  void Awake() override;
  void OnClickContinue();
  void OnClickMainMenu();

 protected:
  void OnShowCompleted() override;
  const char* PanelKind() const override { return "LevelCompletePanel"; }
};

class PausePanelColorSort : public ShowHidableColorSort {
 public:
  void OnClickCloseButton();
  // Leaves the game for the hub.
  void OnClickMenuButton();

 protected:
  const char* PanelKind() const override { return "PausePanel"; }
};

// On the kept holder of the shared panels: a pop-up or the pause panel left
// open when the player leaves (the overlay's home button, for one) is closed
// when the next scene replaces the current ones, so it never covers the hub.
class KeptPanelsColorSort : public engine::Behaviour {
 public:
  void Awake() override;
};

}  // namespace GameColorSort
