#pragma once
// The math quiz scene "MathGame": the MENU, GAME and SETTING panels, the
// tutorial and the rate prompt.
#include "engine/scene/scene.h"

namespace mathquiz::content {

inline constexpr const char* kMathSceneName = "MathGame";

void BuildMathGame(engine::Scene& scene);

}  // namespace mathquiz::content
