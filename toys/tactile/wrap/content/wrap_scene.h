#pragma once
// The bubble-wrap scene: the sheet with its counter, the skin picker with
// its marks and watch-ad tags, the tutorial hand and the gameplay-ad pop-up.
#include <string>

#include "engine/scene/scene.h"

namespace toys::wrap_content {

inline constexpr const char* kWrapSceneName = "WrapBubble";

void BuildWrapBubble(engine::Scene& scene);

// The name of a skin's picker button.
std::string SkinButtonName(int skin);

}  // namespace toys::wrap_content
