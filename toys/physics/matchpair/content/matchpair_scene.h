#pragma once
// Match-a-pair's authored table.
#include "engine/scene/scene.h"

namespace matchpair::content {

inline constexpr const char* kSceneName = "GameMatch";

// The table: the toys of the pairs, the box with its anchors, door and
// sparks, the walls, the win panel and the ad countdown's warning.
void BuildGameMatch(engine::Scene& scene);

}  // namespace matchpair::content
