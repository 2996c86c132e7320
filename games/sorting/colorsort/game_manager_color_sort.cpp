/*
 * Changes scenes for the liquid game, with the shared loading panel as the gate: while its show
 * animation runs, further requests are dropped. LoadGame stores the level in the static
 * LoadGameData before the play scene loads, because the new board takes it from there, then starts
 * the overlay wait and reports the level start. LoadScene and GoHome differ in the load they hand
 * to BehindLoadingPanel, which runs it at once or from the panel's callback.
 */
#include "games/sorting/colorsort/game_manager_color_sort.h"

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "games/sorting/colorsort/level_manager_color_sort.h"
#include "shell/ad_manager.h"
#include "shell/analytics_manager.h"
#include "shell/hub/game_bar.h"
#include "shell/hub/scene_flow.h"
#include "shell/room/room.h"

namespace fennix {

using namespace GameColorSort;

int GameManagerColorSort::TOTAL_GAME_COUNT() {
  return PrefManagerColorSort::GetInt(kTotalGameCountKey, 0);
}

void GameManagerColorSort::OnInit() {
  engine::Application::SetTargetFrameRate(60);
  // The level grid starts its levels through this manager.
  MainMenuColorSort::LevelsPanelColorSort::LoadGameHandler = [](const LoadGameDataColorSort& data,
                                                                bool showLoading, float speed) {
    LoadGame(data, showLoading, speed);
  };
}

void GameManagerColorSort::Start() {
  if (Instance() != this) return;
  shell::room::ShowTopBanner();
}

void GameManagerColorSort::LoadGame(const LoadGameDataColorSort& data, bool showLoading,
                                    float loadingScreenSpeed) {
  // Checked here as well as in BehindLoadingPanel, so that a dropped request can neither overwrite
  // LoadGameData before the earlier load has used it nor report a level start.
  if (ChangeUnderWay()) {
    engine::Log::Warning(
        "GameManagerColorSort: a scene change is already under way; level start dropped");
    return;
  }
  LoadGameData = data;
  LoadScene(kPlaySceneName, showLoading, loadingScreenSpeed);
  // The wait runs on the kept manager, since a routine on an object of the old scene would end
  // with that scene.
  if (GameManagerColorSort* manager = Instance())
    manager->StartRoutine(manager->LoadAdiditveScene());
  if (shell::AnalyticsManager* analytics = shell::AnalyticsManager::instance())
    analytics->LevelStart(AnalyticsModeText(static_cast<int>(data.GameMode)), data.Level.no);
}

engine::Routine GameManagerColorSort::LoadAdiditveScene() {
  co_await engine::Seconds(2);
  engine::Scene& active = engine::SceneManager::GetActiveScene();
  if (active.name() != kPlaySceneName) co_return;
  // Two quick restarts leave two waits running; the later one finds the overlay loaded and ends
  // here.
  if (engine::SceneManager::GetSceneByBuildIndex(shell::kGameBarOverlayIndex)) co_return;
  engine::SceneManager::LoadScene(shell::kGameBarOverlayIndex, engine::LoadSceneMode::Additive);
}

bool GameManagerColorSort::ChangeUnderWay() {
  LoadingPanelColorSort* panel = SharedUIManagerColorSort::LoadingPanel();
  return panel && panel->Showing() &&
         panel->CurrentShowState() == LoadingPanelColorSort::ShowState::ShowAnimation;
}

bool GameManagerColorSort::BehindLoadingPanel(bool showLoading, float speed,
                                              std::function<void()> load) {
  if (ChangeUnderWay()) {
    engine::Log::Warning(
        "GameManagerColorSort: a scene change is already under way; request dropped");
    return false;
  }
  LoadingPanelColorSort* panel = showLoading ? SharedUIManagerColorSort::LoadingPanel() : nullptr;
  // With no panel, or one that is up and past its show animation, load runs before this returns.
  if (!panel || panel->Showing()) {
    load();
    return true;
  }
  panel->SetSpeed(speed);
  // The callback runs later, so it holds a Ref and checks it again after load has replaced scenes.
  engine::Ref<LoadingPanelColorSort> ref(panel);
  panel->Show(true, [ref, load = std::move(load)] {
    load();
    if (ref && ref->Showing()) ref->Hide(true);
  });
  return true;
}

bool GameManagerColorSort::LoadScene(const std::string& sceneName, bool showLoading,
                                     float loadingScreenSpeed) {
  return BehindLoadingPanel(showLoading, loadingScreenSpeed, [sceneName] {
    engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Single);
  });
}

bool GameManagerColorSort::GoHome(bool showLoading, float loadingScreenSpeed) {
  return BehindLoadingPanel(showLoading, loadingScreenSpeed, [] { shell::room::GoHome(); });
}

}  // namespace fennix
