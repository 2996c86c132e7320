/*
 * Adds up two axis inputs over time and writes the totals as the object's local rotation every
 * frame.
 */
#include "toys/tactile/pen/penmovement.h"

#include "engine/time/time.h"
#include "engine/input/input.h"

namespace toys::pen {

void Penmovement::Update() {
  float dt = engine::Time::deltaTime();
  rotationX += engine::Input::GetAxis("Horizontal") * sensX * dt;
  rotationY += engine::Input::GetAxis("Vertical") * sensY * dt;
  transform().SetLocalEulerAngles({-rotationY, rotationX, 0});
}

}  // namespace toys::pen
