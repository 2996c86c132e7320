#pragma once
// The fireworks toy's authored scene.
#include "engine/scene/scene.h"

namespace toys::fireworks_content {

inline constexpr const char* kFireworkSceneName = "Firework";

// The night sky, eight fireworks, the finger's trail, the tutorial hand and
// the countdown to the gameplay interstitial.
void BuildFirework(engine::Scene& scene);

}  // namespace toys::fireworks_content
