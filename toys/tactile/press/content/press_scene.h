#pragma once
// The hydraulic press's scene: fruit riding a conveyor under a press head.
#include "engine/scene/scene.h"

namespace toys::press::content {

inline constexpr const char* kSceneName = "HydrolicPress";
void BuildHydrolicPress(engine::Scene& scene);

// Authored values the content tests read.
inline constexpr int kFruitKinds = 9;
inline constexpr int kFruitsWithOwnSound = 5;
inline constexpr float kAdSeconds = 90;

}  // namespace toys::press::content
