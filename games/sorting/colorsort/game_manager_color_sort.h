#pragma once
// The liquid game's kept game manager: it holds the level to play, starts
// levels and changes scenes behind the kept loading panel, and adds the game
// bar overlay on top of each play scene. The first instance lives for the
// rest of the run (copies in later scenes remove themselves); going home
// keeps it.
#include <functional>
#include <string>

#include "engine/routine/routine.h"
#include "games/sorting/kit/color_sort_kit.h"

namespace fennix {

class GameManagerColorSort : public GameColorSort::SingletonColorSort<GameManagerColorSort> {
 public:
  static constexpr const char* kPlaySceneName = "GamePlayWaterSorting";
  static constexpr const char* kMenuSceneName = "WaterSorting";
  static constexpr const char* kHubSceneName = "_MainMenu";
  static constexpr const char* kTotalGameCountKey = "TOTAL_GAME_COUNT";

  // The level to play; the board copies it when it is created.
  static inline GameColorSort::LoadGameDataColorSort LoadGameData;

  static int TOTAL_GAME_COUNT();

  // Starts a level: stores it, loads the play scene (behind the loading panel
  // when asked), adds the overlay 2 s later and reports the level start.
  // Nothing happens while an earlier scene change is still under way.
  static void LoadGame(const GameColorSort::LoadGameDataColorSort& data, bool showLoading,
                       float loadingScreenSpeed);
  // Loads a scene in place, behind the loading panel when asked and there is
  // one. A request while the panel is still covering an earlier one is
  // dropped (the earlier load goes on); returns whether it was taken.
  static bool LoadScene(const std::string& sceneName, bool showLoading, float loadingScreenSpeed);
  // Leads back to the hub through the game bar's home path, behind the
  // loading panel when asked. Used where the game's own way out names a
  // scene the build does not have.
  static bool GoHome(bool showLoading, float loadingScreenSpeed);

  // Waits 2 s, then adds the overlay on top of the play scene, unless the
  // player has left the play scene meanwhile or the overlay is there already.
  engine::Routine LoadAdiditveScene();

  void Start() override;

 protected:
  void OnInit() override;

 private:
  // The loading panel is still covering the screen for an earlier change.
  static bool ChangeUnderWay();
  static bool BehindLoadingPanel(bool showLoading, float speed, std::function<void()> load);
};

}  // namespace fennix
