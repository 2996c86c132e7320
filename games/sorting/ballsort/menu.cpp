/*
 * Takes the player from the splash to the menu and from there into a level. The splash waits for
 * the consent panel to be answered and then loads the menu scene, where the play button opens the
 * mode panel. Choosing a mode looks up its stored level number and passes that level to
 * GameManager::LoadGame.
 */
#include "games/sorting/ballsort/menu.h"

#include <algorithm>

#include "engine/log/log.h"
#include "games/sorting/ballsort/board.h"
#include "games/sorting/ballsort/game_manager.h"
#include "games/sorting/ballsort/in_game_ui.h"
#include "shell/ad_manager.h"
#include "shell/data_controller.h"
#include "shell/room/room.h"

namespace MainMenuu {

void GameModePanel::Start() { shell::room::ShowTopBanner(); }

void GameModePanel::OnClickButton(int mode) {
  if (mode < 0 || mode > 2) return;
  auto game_mode = static_cast<Game::GameMode>(mode);
  // This check comes before the HasLevel test because a mode whose levels failed to load would
  // otherwise look like one that is finished.
  if (!Game::ResourceManager::LevelsLoaded(game_mode)) {
    engine::Log::Errorf("GameModePanel: mode ", sortkit::ModeName(game_mode),
                        " has no levels to play; nothing is started");
    if (Game::PopUpPanel* popup = Game::SharedUIManager::PopUpPanel())
      popup->ShowAsInfo(sortkit::kLevelsNotLoadedTitle, sortkit::kLevelsNotLoadedMessage, {});
    return;
  }
  int counter = Game::StoredLevel(game_mode);
  // The stored number can lie past the last level: with levels 1 to 50 and a stored 51, the mode
  // is done. The empty callback then leaves the player on the menu.
  if (!Game::ResourceManager::HasLevel(game_mode, counter)) {
    engine::Log::Infof("GameModePanel: mode ", sortkit::ModeName(game_mode), " has no level ",
                       counter, "; every level is done");
    Game::ShowEndOfMode({});
    return;
  }
  Game::Level level = Game::ResourceManager::GetLevel(game_mode, counter);
  MyGame::GameManager::LoadGame({game_mode, level}, true, 1);
}

void MenuPanel::OnClickPlay() {
  UIManager* ui = UIManager::Instance();
  GameModePanel* panel = ui ? ui->GetGameModePanel() : nullptr;
  if (panel && !panel->Showing()) panel->Show(true, {});
}

void SplashLoading::Start() { StartRoutine(WaitForConsent()); }

engine::Routine SplashLoading::WaitForConsent() {
  co_await engine::Until([] {
    // A missing manager or panel counts as answered, otherwise the splash would wait forever.
    if (!Game::SharedUIManager::Instance()) return true;
    Game::ConsentPanel* consent = Game::SharedUIManager::ConsentPanel();
    return !consent || !consent->Showing();
  });
  MyGame::GameManager::LoadScene(MyGame::GameManager::kMenuScene, true, 5);
}

}  // namespace MainMenuu
