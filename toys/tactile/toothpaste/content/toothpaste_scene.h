#pragma once
// The toothpaste tube's scene: a tube over a toothbrush, squeezed sector by
// sector.
#include "engine/scene/scene.h"

namespace toys::toothpaste::content {

inline constexpr const char* kSceneName = "ToothPaste";
void BuildToothPaste(engine::Scene& scene);

// The paste's and the shadow's shaders (each reads its cut-off).
inline constexpr const char* kPasteShader = "Toys/ToothpasteCutOff";
inline constexpr const char* kShadowShader = "Toys/ToothpasteShadowCutoff";

// Authored values the content tests read.
inline constexpr int kSectors = 6;

}  // namespace toys::toothpaste::content
