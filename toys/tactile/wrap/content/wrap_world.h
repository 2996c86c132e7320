#pragma once
// The bubble-wrap scene's world part: the camera, the toy settings, the
// sheet with its skins, template bubble, sounds and counter.
#include "engine/scene/scene.h"
#include "toys/tactile/wrap/bubble_wrap.h"

namespace toys::wrap_content {

inline constexpr int kRows = 12;
inline constexpr int kColumns = 8;
inline constexpr float kSpacing = 0.84f;
inline constexpr float kTop = 5.05f;  // centre of the top row
inline constexpr float kLeft = -kSpacing * (kColumns - 1) / 2;
inline constexpr int kSkinCount = 4;

// The skins' names, for the picker.
const char* SkinLabel(int skin);

// Builds the camera, the settings, the sheet and its backing; returns the
// sheet's controller with everything but the picker, badges, hand and
// pop-up set.
GestoreBubbleWrap& BuildWrapWorld(engine::Scene& scene);

}  // namespace toys::wrap_content
