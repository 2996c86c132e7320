#pragma once
// The tic-tac-toe scene's settings: the board skins (skin 0 free, the others
// unlocked by a rewarded ad), the win and loss panels with their Continue
// button, and the timed gameplay-ad countdown, which stands still while a
// result panel is up.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "shell/gameplay_ad_countdown.h"
#include "shell/rewarded_item_unlock.h"
#include "toys/physics/tictactoe/tris_controller.h"

namespace toys {

class TrisBoardSetting : public engine::Behaviour {
 public:
  // The scene's instance, set on creation.
  static TrisBoardSetting* Instance() { return instance_.get(); }

  // Authored, one entry per skin.
  std::vector<engine::Ref<engine::GameObject>> TrisBoards;
  std::vector<engine::Ref<engine::GameObject>> AdsIcon;
  std::vector<engine::Ref<engine::GameObject>> SelectionImage;
  std::vector<engine::Ref<TrisController>> trisControllers;
  engine::Ref<engine::GameObject> congratsPanel, defeatedPanel;
  float panelDelay = 0.3f;
  // The timed countdown to the gameplay interstitial (its pop-up, text and
  // start values are authored).
  shell::GameplayAdCountdown countdown;

  // State.
  int currentIndex = 0;  // Continue presses, as the interstitial rule counts them
  bool isGameOver = false;
  // The skin asked for by a pending unlock; at start, the index sent in the start event.
  int TrisBoardIndex = 0;

  // The skin selector buttons.
  void ChangeTrisBoard(int index);
  // The reward of a skin unlock.
  void UnlockTrisBoard();
  // Raise a result panel after the panel delay; started on the board that won or lost.
  engine::Routine ShowCongrats();
  engine::Routine ShowDefeated();
  // The button on both result panels.
  void Continue();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine ShowPanel(engine::Ref<engine::GameObject> panel);
  void ApplySkin(int index);

  shell::RewardedItemUnlock unlock_{*this};
  static inline engine::Ref<TrisBoardSetting> instance_;
};

}  // namespace toys
