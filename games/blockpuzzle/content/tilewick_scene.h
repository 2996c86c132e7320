#pragma once
// The block puzzle's scene, "Tilewick": its screens, managers and the gameplay template.
#include "engine/scene/scene.h"

namespace blockpuzzle::content {

inline constexpr const char* kTilewickSceneName = "Tilewick";

void BuildTilewickScene(engine::Scene& scene);

}  // namespace blockpuzzle::content
