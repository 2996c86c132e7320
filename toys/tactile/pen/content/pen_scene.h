#pragma once
#include "engine/scene/scene.h"

namespace toys::pen::content {

inline constexpr const char* kPenSceneName = "penWriting";
// The pen over its paper, the on-screen joystick that tilts it, the ink and
// the countdown's card.
void BuildPenWriting(engine::Scene& scene);

}  // namespace toys::pen::content
