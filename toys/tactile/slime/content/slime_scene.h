#pragma once
// The slime toy's scene, "Slimy".
#include "engine/scene/scene.h"

namespace slime::content {

inline constexpr const char* kSlimySceneName = "Slimy";

void BuildSlimyScene(engine::Scene& scene);

}  // namespace slime::content
