#pragma once
// Toys trade's authored table.
#include "engine/scene/scene.h"

namespace toystrade::content {

inline constexpr const char* kSceneName = "ToysTrade";

// The table with its walls and the two sides' tap pads, the priced toys and
// their buttons, the two hands and their gestures, the sweeping hands, the
// deal slider and totals, the player's three buttons and the result panels.
void BuildToysTrade(engine::Scene& scene);

}  // namespace toystrade::content
