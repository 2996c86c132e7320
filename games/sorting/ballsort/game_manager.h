#pragma once
// The ball-sort game manager: the kept instance that starts levels and
// changes the game's scenes behind the loading panel.
#include <string>

#include "engine/core/engine.h"
#include "engine/routine/routine.h"
#include "games/sorting/kit/ball_sort_kit.h"

namespace MyGame {

class GameManager : public Game::SingletonBallSort<GameManager> {
 public:
  // Scene names of the game.
  static constexpr const char* kMenuScene = "BallSortMenu";
  static constexpr const char* kPlayScene = "BallSortMain";
  static constexpr const char* kTotalGameCountKey = "TOTAL_GAME_COUNT";

  // Authored: shown to a new player when the manager is set up.
  engine::Ref<engine::GameObject> tutorailPanel;

  // The level to play; the board copies it when it is created.
  static inline Game::LoadGameData LoadGameData;

  static int TOTAL_GAME_COUNT() { return Game::PrefManager::GetInt(kTotalGameCountKey, 0); }

  // Starts a level: the play scene, the game bar overlay 2 s later, and the
  // analytics level start.
  static void LoadGame(const Game::LoadGameData& data, bool showLoading, float loadingScreenSpeed);
  // Loads a scene in place, behind the loading panel when asked and present.
  static void LoadScene(const std::string& sceneName, bool showLoading, float loadingScreenSpeed);
  // Leaves the game for the hub through the game bar's home path (the way
  // out of every ball-sort scene; it also drops the game's kept managers).
  static void LeaveToHub();

  // Adds the game bar overlay 2 s (scaled) later unless it is there by then.
  engine::Routine LoadAdiditveScene();

  // "Game_BallSorting_" + the mode's name.
  static std::string AnalyticsMode(Game::GameMode mode);

 protected:
  void OnInit() override;
};

}  // namespace MyGame
