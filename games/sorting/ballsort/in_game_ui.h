#pragma once
// The play scene's interface: the bar above the board (level number, undo,
// restart, skip by rewarded ad, menu), the completion sequence after a win
// and the level-complete panel.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_singleton.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "games/sorting/kit/ball_sort_kit.h"

namespace Game {

class LevelCompletePanel : public ShowHidable {
 public:
  static constexpr const char* kInterstitialPlacement = "BallSort_LevelComplete";

  // Authored.
  engine::Ref<engine::Text> _toastTxt;
  std::vector<std::string> _toasts;

  // Completions of this run; every other one (the 1st, 3rd, ...) asks for
  // an interstitial.
  static inline int adcountInterad = 0;

  void OnEnable() override;
  void OnClickContinue();

 protected:
  void OnShowCompleted() override;
  const char* PanelKind() const override { return "LevelCompletePanel"; }
};

class GamePlayPanel : public ShowHidable {
 public:
  static constexpr const char* kSkipPlacement = "BallSort_SkipLevel";

  // Authored.
  engine::Ref<engine::Button> _undoBtn;
  engine::Ref<engine::Text> _lvlTxt;
  bool isSkipLevel = false;

  // The bar of the play scene (found on first use).
  static GamePlayPanel* Instance();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OnClickUndo();
  void OnClickRestart();
  void OnClickSkip();
  // The skip's reward: the level counts as done and the next one starts.
  void SkipLevel();
  void OnClickMenu();

 protected:
  const char* PanelKind() const override { return "GamePlayPanel"; }

 private:
  static inline engine::Ref<GamePlayPanel> instance_;
};

class UIManager : public engine::SceneSingleton<UIManager, engine::SingletonLifetime::Latest> {
 public:
  static constexpr const char* kIsFirstTimeKey = "IsFirstTime";

  // Authored.
  engine::Ref<LevelCompletePanel> _levelCompletePanel;
  engine::Ref<TutorialPanel> _tutorialPanel;
  engine::Prefab _winEffect;

  static bool IsFirstTime() { return PrefManager::GetBool(kIsFirstTimeKey, true); }
  static void SetIsFirstTime(bool value) { PrefManager::SetBool(kIsFirstTimeKey, value); }

  // The next level of the mode, or the end of the mode.
  void LoadNextLevel();

  void Awake() override;
  void OnEnable() override;

  // True while the completion sequence runs (tests and tools).
  bool completing() const { return completing_; }

 private:
  void OnLevelCompleted();
  engine::Routine CompletionSequence();

  bool completing_ = false;
};

// Shows the end-of-mode message; closing it leads to the hub.
void ShowEndOfMode(std::function<void()> onClose);

}  // namespace Game
