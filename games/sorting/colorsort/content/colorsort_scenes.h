#pragma once
// The liquid game's authored scenes: "WaterSorting", its menu, which the hub
// opens, and "GamePlayWaterSorting", the play scene. Both hold the game's
// kept managers, so the game starts from either.
#include "engine/scene/scene.h"

namespace colorsort::content {

inline constexpr const char* kMenuScene = "WaterSorting";
inline constexpr const char* kPlayScene = "GamePlayWaterSorting";

// The kept managers: level store, sound switch, game manager and the holder
// of the shared panels (loading, pop-up, pause).
void BuildKeptManagers(engine::Scene& scene);
void BuildWaterSorting(engine::Scene& scene);
void BuildGamePlayWaterSorting(engine::Scene& scene);

// The templates of a tube and of a liquid layer.
engine::Prefab TubePrefab();
engine::Prefab LiquidPrefab();

}  // namespace colorsort::content
