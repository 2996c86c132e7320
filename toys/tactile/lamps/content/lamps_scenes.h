#pragma once
#include "engine/scene/scene.h"

namespace toys::lamps::content {

inline constexpr const char* kLampSceneName = "LampScene";
inline constexpr const char* kButtonLampSceneName = "lampbutton";
inline constexpr const char* kJellyShader = "Toys/JellyButton";

// The desk lamp over its desk, and the three jelly buttons with their lights.
void BuildLampScene(engine::Scene& scene);
// The button lamp: a bulb and the three buttons that light it.
void BuildButtonLamp(engine::Scene& scene);

}  // namespace toys::lamps::content
