#pragma once
// The warning card of a gameplay-ad countdown: a small rounded card under
// the game bar reading "Ad in 5s", hidden until the countdown shows it, its
// text following the countdown's seconds.
//
//   shell::room::MakeAdCountdownPopUp(scene, root, controller.countdown);
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "shell/gameplay_ad_countdown.h"

namespace shell::room {

engine::GameObject& MakeAdCountdownPopUp(engine::Scene& scene, engine::Transform* parent,
                                         GameplayAdCountdown& countdown);

}  // namespace shell::room
