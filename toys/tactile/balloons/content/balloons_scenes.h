#pragma once
// The balloon and bulb toys' scenes: four popping toys on one spawner and the
// balloon pump.
#include "engine/scene/scene.h"

namespace toys::balloons::content {

// Scene names.
inline constexpr const char* kBalloonPop = "BalloonPop";
inline constexpr const char* kBulbSmash = "BulbSmash";
inline constexpr const char* kBrickBreaker = "BrickBreaker";
inline constexpr const char* kWoodSmasher = "WoodSmasher";
inline constexpr const char* kBalloonPumping = "BalloonPumping";

// Rising balloons.
void BuildBalloonPop(engine::Scene& scene);
// Falling glass bulbs that burst into shards.
void BuildBulbSmash(engine::Scene& scene);
// Falling bricks.
void BuildBrickBreaker(engine::Scene& scene);
// Falling wooden planks.
void BuildWoodSmasher(engine::Scene& scene);
// The pump inflating one of nine balloon skins.
void BuildBalloonPumping(engine::Scene& scene);

// Authored values the content tests read.
inline constexpr int kMaxLiveObjects = 40;
inline constexpr float kPopAdSeconds = 90;
inline constexpr int kSkinCount = 9;

}  // namespace toys::balloons::content
