#pragma once
// The pen's tilt: the "Horizontal" and "Vertical" axes (the on-screen
// joystick, or the arrow keys) turn it about y and x at `sensX` / `sensY`
// degrees per second at full deflection. The angles add up without bound.
#include "engine/core/game_object.h"

namespace toys::pen {

class Penmovement : public engine::Behaviour {
 public:
  float rotationX = 0, rotationY = 0;
  float sensX = 100, sensY = 100;
  // Carried as authored; the tilt is not bounded by them.
  float minX = -360, maxX = 360, minY = -45, maxY = 45;

  void Update() override;
};

}  // namespace toys::pen
