#pragma once
// The vegetable cutter's scene: a knife over a board with a cucumber or a
// carrot, and the cut button.
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/scene.h"

namespace toys::cutter::content {

inline constexpr const char* kSceneName = "CutterVegetable";
void BuildCutterVegetable(engine::Scene& scene);

// Authored values the content tests read.
inline constexpr int kCucumberSlices = 18;
inline constexpr int kCarrotSlices = 16;

}  // namespace toys::cutter::content
