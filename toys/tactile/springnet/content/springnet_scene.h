#pragma once
// The mass-spring sandbox's scene and its templates.
#include "engine/scene/scene.h"

namespace springnet::content {

inline constexpr const char* kSceneName = "MassSpring";

// A node (sprite, collider, NodeScrypt), a spring (line, SpringScript) and a
// quad (mesh, ViewScript).
engine::Prefab NodeTemplate();
engine::Prefab SpringTemplate();
engine::Prefab QuadTemplate();

void BuildMassSpring(engine::Scene& scene);

}  // namespace springnet::content
