#pragma once
// The ball collector's authored scene (also built by its benchmark).
#include "engine/scene/scene.h"

namespace toys::ballcollector::content {

inline constexpr const char* kSceneName = "BallCollector";
void BuildBallCollector(engine::Scene& scene);

}  // namespace toys::ballcollector::content
