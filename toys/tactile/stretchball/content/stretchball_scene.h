#pragma once
// The stretch-ball toy's scene, "StretchBall" (build index 30).
#include "engine/scene/scene.h"

namespace stretchball::content {

inline constexpr const char* kStretchBallSceneName = "StretchBall";

void BuildStretchBallScene(engine::Scene& scene);

}  // namespace stretchball::content
