#pragma once
// The warning a gameplay-ad countdown shows in its last seconds: a small
// card under the game bar with the seconds left. Made hidden; the countdown
// shows it and writes its seconds.
//
//   shell::room::MakeCountdownPopUp(scene, root, manager.countdown);
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "shell/gameplay_ad_countdown.h"

namespace shell::room {

engine::GameObject& MakeCountdownPopUp(engine::Scene& scene, engine::Transform* root,
                                       GameplayAdCountdown& countdown);

}  // namespace shell::room
