#pragma once
// The jelly pull toy's scene.
#include "engine/scene/scene.h"

namespace jelly::content {

inline constexpr const char* kSceneName = "JellyPull";

// Jelly edge masses, and where the jelly rests at start.
inline constexpr int kEdgeMasses = 24;
inline constexpr float kJellyRadius = 1.5f;

void BuildJellyPull(engine::Scene& scene);

}  // namespace jelly::content
