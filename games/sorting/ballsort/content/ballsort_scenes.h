#pragma once
// The ball-sort game's authored scenes and the templates they use.
#include "engine/scene/scene.h"
#include "games/sorting/kit/levels/level_data.h"

namespace ballsort::content {

inline constexpr const char* kSplashSceneName = "BallSortSplash";
inline constexpr const char* kMenuSceneName = "BallSortMenu";
inline constexpr const char* kPlaySceneName = "BallSortMain";

// The splash: the kept managers (with the consent panel showing) and the
// splash behaviour that opens the menu once the panel is answered.
void BuildBallSortSplash(engine::Scene& scene);
// "BallSortMenu": the kept managers, the title, the play button and the mode panel.
void BuildBallSortMenu(engine::Scene& scene);
// "BallSortMain": the board and its camera, the bar, the tutorial and
// level-complete panels.
void BuildBallSortMain(engine::Scene& scene);

// The game's kept managers, as every scene that can open the game holds
// them (copies in later scenes remove themselves): "GameManager",
// "ResourceManager", "SharedUIManager" with the shared panels, "AudioManager".
// `newPlayerHint` is the scene's object that the game manager shows to a new
// player when it is set up (none in scenes without one).
void BuildKeptManagers(engine::Scene& scene, engine::GameObject* newPlayerHint = nullptr);
// The menu's hint for a new player (inactive until the game manager shows it).
engine::GameObject& MakeNewPlayerHint(engine::Scene& scene);

// The templates of the board.
engine::Prefab HolderTemplate();
engine::Prefab BallTemplate();
engine::Prefab WinEffectTemplate();

// The level the tutorial script is written for (level 1 of Easy).
std::vector<sortlevels::LevelColumn> TutorialMap();

}  // namespace ballsort::content
