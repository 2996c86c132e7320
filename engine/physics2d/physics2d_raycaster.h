#pragma once
// Physics2DRaycaster: put on a camera object, it lets pointer events reach
// objects with 2D colliders under the pointer (nearest first).
#include "engine/core/game_object.h"
#include "engine/physics2d/physics2d.h"
#include "engine/ui/raycaster.h"

namespace engine {

class Physics2DRaycaster : public Behaviour, public PointerRaycaster {
 public:
  // Layers the pointer can reach (also limited by the camera's culling mask).
  int eventMask = Physics2D::AllLayers;
  // Hits beyond this many; -1: all.
  int maxRayIntersections = -1;

  int priority() const override { return 100; }
  void Raycast(Vector2 screen_position, std::vector<RaycastResult>& out) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
