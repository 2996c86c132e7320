#pragma once
// The sandbox's two obstacles, dragged into the net: a polygon wall (its
// collider's corners, separating-axis test against each node) and a circle.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"

namespace springnet {

class NodeScrypt;

// Shared by the wall and the circle: a press starts dragging, a release stops.
class DraggedObstacle : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::Camera> camera;
  bool isMoved = false;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 protected:
  // Puts the object under the pointer (z 0).
  void FollowPointer();
  engine::Camera* Cam();
};

class Wall : public DraggedObstacle {
 public:
  std::vector<engine::Vector2> worldPoints;
  // One per edge, pointing out of the polygon whatever its winding (and the
  // transform's mirroring); not normalised.
  std::vector<engine::Vector2> normals;
  engine::Ref<engine::PolygonCollider2D> collider;
  engine::Vector3 scale, position;
  engine::Quaternion rotation;

  void setWorldPoints();
  // The move that puts a node inside the polygon back on its nearest edge;
  // zero for a node outside.
  engine::Vector3 checkCollision(const NodeScrypt& node) const;

  void Awake() override;
  void Start() override;
  void Update() override;
};

class CircleCollision : public DraggedObstacle {
 public:
  float Radius = 0;  // half the object's local x scale

  // Moves a node inside the circle out to its rim, slowing it.
  void checkCollision(NodeScrypt& node) const;

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace springnet
