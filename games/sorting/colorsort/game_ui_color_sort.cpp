/*
 * Carries a play scene from a won or skipped level to whatever follows. A win raises
 * LevelCompleted, which starts the timed sequence that opens the level-complete panel; its
 * continue button and the rewarded skip meet in UIManagerColorSort::LoadNextLevel, which asks
 * GameManagerColorSort for the next level or ends the mode. Mode and level number are read from
 * the current board. The pause and pop-up panels outlive a scene, so a scene-loaded listener
 * closes them after a change.
 */
#include "games/sorting/colorsort/game_ui_color_sort.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "games/sorting/colorsort/game_manager_color_sort.h"
#include "games/sorting/colorsort/level_manager_color_sort.h"
#include "shell/ad_manager.h"
#include "shell/room/room.h"

namespace GameColorSort {

using fennix::GameManagerColorSort;

// ---- in-game manager -------------------------------------------------------

void UIManagerColorSort::OnEnable() {
  LevelManagerColorSort::LevelCompleted.AddListenerWhileEnabled(
      *this, [this] { StartRoutine(CompletionSequence()); });
}

// The effect comes 0.2 s after the win and the panel 0.5 s after that, about 0.7 s in total; the
// interstitial is requested once the panel has been told to show.
engine::Routine UIManagerColorSort::CompletionSequence() {
  co_await engine::Seconds(0.2);
  if (_winEffect) {
    engine::Vector3 centre{};
    if (engine::Camera* cam = engine::Camera::main()) {
      centre = cam->ScreenToWorldPoint(
          {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f, 0});
      // The effect belongs in the z = 0 plane whatever depth the conversion returns; with no
      // camera it appears at the world origin.
      centre.z = 0;
    }
    engine::Instantiate(_winEffect, centre, engine::Quaternion::Identity());
  }
  co_await engine::Seconds(0.5);
  if (_levelCompletePanel && !_levelCompletePanel->Showing()) _levelCompletePanel->Show(true);
  shell::room::ShowInterstitial(kInterstitialPlacement, 1);
}

void UIManagerColorSort::LoadNextLevel() {
  LevelManagerColorSort* board = LevelManagerColorSort::Instance();
  if (!board) return;
  GameModeColorSort mode = board->GameMode;
  // Level numbers must be consecutive within a mode: after level 12 the code looks for 13, and a
  // gap would count as the end of the mode.
  int n = board->Level.no + 1;
  if (ResourceManagerColorSort::HasLevel(mode, n)) {
    GameManagerColorSort::LoadGame({mode, ResourceManagerColorSort::GetLevel(mode, n)}, true, 1);
    return;
  }
  PopUpPanelColorSort* popup = SharedUIManagerColorSort::PopUpPanel();
  if (!popup) {
    GameManagerColorSort::GoHome(true, 5);
    return;
  }
  // A second press while the message is up must not open it again.
  if (popup->Showing()) return;
  popup->ShowAsInfo(kCompletedTitle, kCompletedMessage,
                    [] { GameManagerColorSort::GoHome(true, 5); });
}

// ---- bar -------------------------------------------------------------------

GamePlayPanelColorSort* GamePlayPanelColorSort::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<GamePlayPanelColorSort>(true);
  return instance_.get();
}

void GamePlayPanelColorSort::OnDestroy() {
  // A bar destroyed after its successor was cached must leave the successor's entry alone.
  if (instance_.get() == this) instance_.Reset();
}

void GamePlayPanelColorSort::Start() {
  LevelManagerColorSort* board = LevelManagerColorSort::Instance();
  int no = board ? board->Level.no : 0;
  if (_lvlTxt) _lvlTxt->text = " LEVEL " + std::to_string(no);
  if (txtTutorial) txtTutorial->SetActive(no == 1);
}

void GamePlayPanelColorSort::OnClickUndo() {
  if (LevelManagerColorSort* board = LevelManagerColorSort::Instance()) board->OnClickUndo();
}

void GamePlayPanelColorSort::OnClickRestart() {
  LevelManagerColorSort* board = LevelManagerColorSort::Instance();
  if (!board) return;
  // Restart reloads the whole play scene with the board's own mode and level; no tube is reset in
  // place.
  GameManagerColorSort::LoadGame({board->GameMode, board->Level}, false, 1);
}

void GamePlayPanelColorSort::OnClickSkip() {
  shell::AdManager* ads = shell::AdManager::Instance();
  if (!ads) return;
  // The ad can outlast this bar, so the callback holds a Ref and does nothing once the bar is
  // gone.
  engine::Ref<GamePlayPanelColorSort> self(this);
  ads->ShowRewarded(shell::RewardCallback(*this,
                                          [self] {
                                            if (self) self->SkipLevelDone();
                                          }),
                    kSkipPlacement);
}

void GamePlayPanelColorSort::SkipLevelDone() {
  LevelManagerColorSort* board = LevelManagerColorSort::Instance();
  if (!board) return;
  const int mode = static_cast<int>(board->GameMode);
  // If level 4 is skipped, a counter at 4 moves to 5 below, while one already at 9 stays at 9.
  const int no = board->Level.no;
  ResourceManagerColorSort::CompleteLevel(board->GameMode, no);
  // The hub's counter moves on with the game, so the mode resumes after the
  // skipped level; it never goes back.
  SetLevelCounter(mode, std::max(LevelCounter(mode), no + 1));
  if (UIManagerColorSort* ui = UIManagerColorSort::Instance()) ui->LoadNextLevel();
}

void GamePlayPanelColorSort::OnClickMenu() {
  ShowHidableColorSort* pause = SharedUIManagerColorSort::PausePanel();
  if (pause && !pause->Showing()) pause->Show(true);
}

// ---- level complete --------------------------------------------------------

void LevelCompletePanelColorSort::Awake() {
  LevelManagerColorSort* board = LevelManagerColorSort::Instance();
  // A new level comes with a reloaded play scene, so setting the number once is enough.
  if (_levelTxt) _levelTxt->text = " Level " + std::to_string(board ? board->Level.no : 0);
}

void LevelCompletePanelColorSort::OnShowCompleted() {
  if (!_toastTxt || _toasts.empty()) return;
  _toastTxt->text = LinqExtensionsColorSort::GetRandomColorSort(_toasts);
  _toastTxt->gameObject().SetActive(true);
}

void LevelCompletePanelColorSort::OnClickContinue() {
  if (UIManagerColorSort* ui = UIManagerColorSort::Instance()) ui->LoadNextLevel();
}

void LevelCompletePanelColorSort::OnClickMainMenu() {
  GameManagerColorSort::LoadScene(GameManagerColorSort::kHubSceneName, true, 5);
}

// ---- pause -----------------------------------------------------------------

void PausePanelColorSort::OnClickCloseButton() {
  if (Showing()) Hide(true);
}

void PausePanelColorSort::OnClickMenuButton() {
  engine::Log::Info("Go to menu");
  // The result is ignored, so the pause panel closes even when the request was dropped.
  GameManagerColorSort::GoHome(true, 5);
  if (Showing()) Hide(true);
}

// ---- kept panels -----------------------------------------------------------

void KeptPanelsColorSort::Awake() {
  engine::SceneManager::sceneLoaded().AddListener(
      *this, [](engine::Scene&, engine::LoadSceneMode mode) {
        // The game bar overlay arrives additively about 2 s into a level; reacting to it would
        // close a pause panel the player has just opened.
        if (mode != engine::LoadSceneMode::Single) return;
        if (ShowHidableColorSort* pause = SharedUIManagerColorSort::PausePanel())
          if (pause->Showing()) pause->Hide(false);
        if (PopUpPanelColorSort* popup = SharedUIManagerColorSort::PopUpPanel())
          if (popup->Showing()) popup->Hide(false);
      });
}

}  // namespace GameColorSort
