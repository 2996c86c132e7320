/*
 * Starts levels and swaps the game's scenes. LoadGame stores the chosen mode and level in static
 * LoadGameData before it requests the play scene, because the board reads its level from there
 * when it is created. LoadScene then either loads at once or hands the load to the loading panel
 * as a callback. The game bar overlay is added later by a routine on the kept manager, and the
 * level start is reported last.
 */
#include "games/sorting/ballsort/game_manager.h"

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "games/sorting/ballsort/board.h"
#include "shell/analytics_manager.h"
#include "shell/hub/game_bar.h"
#include "shell/hub/scene_flow.h"
#include "shell/room/room.h"

namespace MyGame {

std::string GameManager::AnalyticsMode(Game::GameMode mode) {
  return "Game_BallSorting_" + sortkit::ModeName(mode);
}

void GameManager::OnInit() {
  engine::Application::SetTargetFrameRate(60);
  // The hint appears only while no tutorial key is stored, and this code only reads that key.
  if (!engine::Prefs::HasKey(Game::LevelManager::kTutorialKey) && tutorailPanel)
    tutorailPanel->SetActive(true);
}

void GameManager::LoadGame(const Game::LoadGameData& data, bool showLoading,
                           float loadingScreenSpeed) {
  LoadGameData = data;
  LoadScene(kPlayScene, showLoading, loadingScreenSpeed);
  if (GameManager* manager = Instance()) {
    // The 2 s run from this call, not from the moment the play scene is ready, since LoadScene may
    // still be waiting behind the panel.
    manager->StartRoutine(manager->LoadAdiditveScene());
  } else {
    engine::Log::Error("GameManager: no game manager to add the game bar overlay");
  }
  if (shell::AnalyticsManager* analytics = shell::AnalyticsManager::instance())
    analytics->LevelStart(AnalyticsMode(data.GameMode), data.Level.no);
}

void GameManager::LoadScene(const std::string& sceneName, bool showLoading,
                            float loadingScreenSpeed) {
  Game::LoadingPanel* panel = showLoading ? Game::SharedUIManager::LoadingPanel() : nullptr;
  if (!panel || panel->Showing()) {
    // A second request while the panel is still up loads at once: the
    // panel's own wait would be refused and the request lost.
    engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Single);
    return;
  }
  panel->SetSpeed(loadingScreenSpeed);
  // The callback runs later, so it holds a Ref and tests it again after the load instead of
  // trusting a raw pointer.
  engine::Ref<Game::LoadingPanel> ref(panel);
  panel->Show(true, [ref, sceneName] {
    engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Single);
    if (ref && ref->Showing()) ref->Hide(true, {});
  });
}

void GameManager::LeaveToHub() { shell::room::GoHome(); }

engine::Routine GameManager::LoadAdiditveScene() {
  co_await engine::Seconds(2);
  // The overlay is added once: a second one on top would double the bar.
  if (!engine::SceneManager::GetSceneByBuildIndex(shell::kGameBarOverlayIndex))
    engine::SceneManager::LoadScene(shell::kGameBarOverlayIndex, engine::LoadSceneMode::Additive);
}

}  // namespace MyGame
