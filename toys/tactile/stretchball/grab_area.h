#pragma once
// The stretch ball's touch area: a flat box collider on the carrier, lying in
// the plane the fingers move in. It is the ball's size while the ball rests
// and grows while a finger is on it, so the finger's point keeps coming from
// that plane as it pulls away from the ball.
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics3d/collider.h"

namespace stretchball {

class StretchBall;

class StretchGrabArea : public engine::Behaviour {
 public:
  engine::Ref<StretchBall> ball;
  engine::Ref<engine::BoxCollider> area;
  engine::Vector3 restSize{1, 0.05f, 1};
  engine::Vector3 heldSize{20, 0.05f, 20};

  void Start() override;
  void Update() override;

 private:
  bool held_ = false;
};

}  // namespace stretchball
