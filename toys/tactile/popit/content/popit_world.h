#pragma once
// The pop-it scene's 3D part: camera and light, and the three sets of
// shapes with their boards, bubbles, sounds and the board-flip tweens.
#include "engine/scene/scene.h"
#include "toys/tactile/popit/game_manager_popit.h"

namespace toys::popit_content {

// Builds the camera, the light and every set's shapes under a hidden parent
// per set, and fills the controller's sets (shapes, parents), its materials
// and the free marks. The pickers and badges are the interface's.
void BuildPopItWorld(engine::Scene& scene, GameManagerPopIt& manager);

// Where the shown shape sits (world units).
inline constexpr float kShapeCentreY = 0.9f;

}  // namespace toys::popit_content
