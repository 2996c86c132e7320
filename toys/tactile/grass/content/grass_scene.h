#pragma once
// The grass-cutting scene: the lawn, the mower, the camera spots, the score,
// the maintenance panel and the ad countdown's pop-up.
#include "engine/scene/scene.h"

namespace toys::grass_content {

inline constexpr const char* kGrassSceneName = "GoFarming";

// The lawn's corners (x right, z down the screen) and spacings.
inline constexpr float kLawnLeft = -3.4f, kLawnRight = 3.4f, kLawnTop = 5.2f, kLawnBottom = -5.2f;
inline constexpr float kRowGap = 0.26f, kBladeGap = 0.2f;

void BuildGoFarming(engine::Scene& scene);

}  // namespace toys::grass_content
