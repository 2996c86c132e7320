/*
 * Links the input's press flag to the controller's bar value, which gamePlaySctipt::Update shows
 * on touched frames.
 */
#include "toys/tactile/slime/slime_bar_driver.h"

#include <algorithm>

#include "engine/time/time.h"
#include "toys/tactile/slime/game_play_sctipt.h"
#include "toys/tactile/slime/mesh_deformer_input.h"

namespace slime {

void SlimeBarDriver::Update() {
  MeshDeformerInput* in = input.get();
  gamePlaySctipt* c = controller.get();
  // The negated comparison refuses a NaN fill time as well as zero.
  if (!in || !c || !in->pressedThisFrame() || !(fillSeconds > 0)) return;
  c->sliderCurrentValue =
      std::min(1.f, c->sliderCurrentValue + engine::Time::deltaTime() / fillSeconds);
}

}  // namespace slime
