#pragma once
// The splash of the start-up scene: resets the hub's keys of this run and
// opens the hub four seconds later.
#include "engine/core/game_object.h"

namespace shell {

class Splash : public engine::Behaviour {
 public:
  void Start() override;
  void GotoScene();
};

}  // namespace shell
