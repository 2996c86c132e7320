/*
 * Runs the play scene's interface around the board. The bar reads the level and undo state from
 * the board and passes clicks back to it, while restart, skip and continue all end in
 * GameManager::LoadGame with a new scene load. A win reaches UIManager through the board's
 * LevelCompleted event, which starts a timed sequence ending in the level-complete panel. Its
 * continue button and the skip reward share LoadNextLevel, which picks the next level or ends the
 * mode.
 */
#include "games/sorting/ballsort/in_game_ui.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "games/sorting/ballsort/board.h"
#include "games/sorting/ballsort/game_manager.h"
#include "shell/ad_manager.h"
#include "shell/data_controller.h"

namespace Game {

void ShowEndOfMode(std::function<void()> onClose) {
  PopUpPanel* popup = SharedUIManager::PopUpPanel();
  if (!popup) {
    // With no popup to close, the callback runs at once, so a caller that leaves the scene from it
    // is not left stuck. It may be empty, hence the check.
    if (onClose) onClose();
    return;
  }
  popup->ShowAsInfo("Congratulations!", "You have successfully Completed this Game Mode",
                    std::move(onClose));
}

// ---- level-complete panel ---------------------------------------------------

void LevelCompletePanel::OnEnable() {
  ShowHidable::OnEnable();
  shell::AdManager* ads = shell::AdManager::Instance();
  if (ads) ads->ShowBanner();
  // The counter is tested before it is raised: 0 asks for an ad, 1 does not, 2 does again. It
  // rises even without an ad manager, and being static it carries on across scene loads.
  if (adcountInterad % 2 == 0 && ads)
    ads->StartRoutine(ads->Show_InterstitialAd(kInterstitialPlacement, 1));
  ++adcountInterad;
}

void LevelCompletePanel::OnShowCompleted() {
  if (!_toastTxt || _toasts.empty()) return;
  _toastTxt->text = LinqExtensions::GetRandom(_toasts);
  _toastTxt->gameObject().SetActive(true);
}

void LevelCompletePanel::OnClickContinue() {
  if (UIManager* ui = UIManager::Instance()) ui->LoadNextLevel();
}

// ---- the bar ----------------------------------------------------------------

GamePlayPanel* GamePlayPanel::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<GamePlayPanel>(true);
  return instance_.get();
}

void GamePlayPanel::Start() {
  LevelManager* board = LevelManager::Instance();
  if (_lvlTxt && board) _lvlTxt->text = "Level " + std::to_string(board->GetLevel().no);
}

void GamePlayPanel::Update() {
  LevelManager* board = LevelManager::Instance();
  if (_undoBtn) _undoBtn->SetInteractable(board && board->HaveUndo());
}

void GamePlayPanel::OnDestroy() {
  // A bar destroyed after another has been cached must not clear the newer reference, so only its
  // own is reset.
  if (instance_.get() == this) instance_.Reset();
}

void GamePlayPanel::OnClickUndo() {
  if (LevelManager* board = LevelManager::Instance()) board->OnClickUndo();
}

void GamePlayPanel::OnClickRestart() {
  LevelManager* board = LevelManager::Instance();
  if (!board) return;
  // Restart reloads the play scene with the same mode and level and no loading panel. It goes
  // through LoadGame, so it also reports another level start.
  MyGame::GameManager::LoadGame({board->GetGameMode(), board->GetLevel()}, false, 1);
}

void GamePlayPanel::OnClickSkip() {
  shell::AdManager* ads = shell::AdManager::Instance();
  if (!ads) return;
  isSkipLevel = true;
  ads->ShowRewarded(shell::RewardCallback(*this, [this] { SkipLevel(); }), kSkipPlacement);
}

void GamePlayPanel::SkipLevel() {
  LevelManager* board = LevelManager::Instance();
  if (!board) return;
  // Skipping level 7 marks 7 as complete and raises the counter to 8. LoadNextLevel works out 8
  // again from the board's own level, so it does not depend on the counter.
  ResourceManager::CompleteLevel(board->GetGameMode(), board->GetLevel().no);
  // The hub's counter moves with the game, so the mode resumes after the
  // skipped level.
  RaiseLevelCounter(board->GetGameMode(), board->GetLevel().no + 1);
  if (UIManager* ui = UIManager::Instance()) ui->LoadNextLevel();
}

void GamePlayPanel::OnClickMenu() {
  PopUpPanel* popup = SharedUIManager::PopUpPanel();
  if (!popup) return;
  popup->ShowAsConfirmation("Exit?", "Are you sure want to exit the game?", [](bool yes) {
    if (yes) MyGame::GameManager::LoadScene(MyGame::GameManager::kMenuScene, true, 5);
  });
}

// ---- in-game manager ----------------------------------------------------------

void UIManager::Awake() {
  ClaimInstance();
  if (IsFirstTime()) {
    if (_tutorialPanel && !_tutorialPanel->Showing()) _tutorialPanel->Show(true, {});
    SetIsFirstTime(false);
  }
}

void UIManager::OnEnable() {
  LevelManager::LevelCompleted.AddListenerWhileEnabled(*this, [this] { OnLevelCompleted(); });
}

void UIManager::OnLevelCompleted() { StartRoutine(CompletionSequence()); }

engine::Routine UIManager::CompletionSequence() {
  completing_ = true;
  // The effect comes 0.2 s after the win and the panel 0.5 s after that, about 0.7 s in total. The
  // completing flag stays true through both waits.
  co_await engine::Seconds(0.2);
  if (_winEffect) {
    engine::Vector3 at{};
    if (engine::Camera* cam = engine::Camera::main()) {
      at = cam->ScreenToWorldPoint(
          {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f, 0});
      // The screen centre, (540, 960) on a 1080 by 1920 screen, is turned into a world point, and
      // its depth is then set to 0 instead of keeping the camera's. Without a main camera the
      // effect appears at the origin.
      at.z = 0;
    }
    engine::Instantiate(_winEffect, at, engine::Quaternion{});
  }
  co_await engine::Seconds(0.5);
  if (_levelCompletePanel && !_levelCompletePanel->Showing()) _levelCompletePanel->Show(true, {});
  completing_ = false;
}

void UIManager::LoadNextLevel() {
  LevelManager* board = LevelManager::Instance();
  if (!board) return;
  GameMode mode = board->GetGameMode();
  int n = board->GetLevel().no + 1;
  if (ResourceManager::HasLevel(mode, n)) {
    MyGame::GameManager::LoadGame({mode, ResourceManager::GetLevel(mode, n)}, true, 1);
    return;
  }
  // The mode is finished. No mode-choosing scene named "MainMenu" is in the
  // build, so the way out is the hub.
  ShowEndOfMode([] { MyGame::GameManager::LeaveToHub(); });
}

}  // namespace Game
