#pragma once
// The window-cleaning scene: backgrounds, window frames over one grimy pane,
// the sponge, the reload button.
#include "engine/scene/scene.h"

namespace toys::window_content {

inline constexpr const char* kWindowSceneName = "Cleanthewindow";

// The pane's size and centre in world units, and the sponge's brush.
inline constexpr float kPaneW = 6.0f, kPaneH = 7.6f, kPaneY = 0.4f;
inline constexpr float kBrushRadius = 0.55f;

void BuildCleanthewindow(engine::Scene& scene);

}  // namespace toys::window_content
