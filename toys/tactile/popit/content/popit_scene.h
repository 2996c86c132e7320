#pragma once
// The pop-it scene: the three sets of shapes with their pickers, the home
// button, the tutorial hand and the gameplay-ad pop-up.
#include "engine/scene/scene.h"

namespace toys::popit_content {

inline constexpr const char* kPopItSceneName = "PopItFidget";
inline constexpr int kPopItBuildIndex = 27;

void BuildPopItFidget(engine::Scene& scene);

// The name of a shape's picker button.
std::string ShapeButtonName(const std::string& shape);

}  // namespace toys::popit_content
