#pragma once
// PhysicsRaycaster: put on a camera object, it lets pointer events reach
// objects with 3D colliders under the pointer (nearest first).
#include "engine/core/game_object.h"
#include "engine/physics3d/physics3d.h"
#include "engine/ui/raycaster.h"

namespace engine {

class PhysicsRaycaster : public Behaviour, public PointerRaycaster {
 public:
  int eventMask = Physics::AllLayers;
  int maxRayIntersections = -1;  // -1: all

  int priority() const override { return 100; }
  void Raycast(Vector2 screen_position, std::vector<RaycastResult>& out) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
