/*
 * Carries a pressed obstacle along with the pointer and pushes net nodes out of the wall's polygon
 * or the circle. The wall keeps its corners and edge normals in world space, and its collision
 * test reads those stored values, so they must be rebuilt after the transform moves; Update does
 * that. The two tests differ in who moves the node: the wall returns a correction for the caller
 * to apply, while the circle writes the node's position and velocity itself.
 */
#include "toys/tactile/springnet/obstacles.h"

#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "engine/softbody2d/plane.h"
#include "toys/tactile/springnet/net.h"

namespace springnet {

using engine::Vector2;
using engine::Vector3;

// ---- Dragging ----------------------------------------------------------------------

engine::Camera* DraggedObstacle::Cam() {
  if (!camera) camera = engine::Camera::main();
  return camera.get();
}

void DraggedObstacle::FollowPointer() {
  engine::Camera* cam = Cam();
  if (!cam) return;
  Vector3 p = cam->ScreenToWorldPoint(engine::Input::mousePosition());
  transform().SetPosition({p.x, p.y, 0});
}

void DraggedObstacle::OnPointerDown(engine::PointerEventData& e) {
  if (e.button != engine::InputButton::Left) return;
  isMoved = true;
  FollowPointer();
}

void DraggedObstacle::OnPointerUp(engine::PointerEventData& e) {
  if (e.button != engine::InputButton::Left) return;
  isMoved = false;
}

// ---- Wall --------------------------------------------------------------------------

void Wall::Awake() {
  if (!collider) collider = GetComponent<engine::PolygonCollider2D>();
}

void Wall::Start() {
  Awake();
  setWorldPoints();
}

void Wall::setWorldPoints() {
  worldPoints.clear();
  normals.clear();
  if (collider)
    for (Vector2 p : collider->points()) {
      Vector3 w = transform().TransformPoint({p.x, p.y, 0});
      worldPoints.push_back({w.x, w.y});
    }
  const size_t n = worldPoints.size();
  // The edge from corner i to corner i+1 turned a quarter clockwise points out
  // of a counter-clockwise outline; a clockwise one (authored so, or mirrored
  // by the transform) takes the other side.
  const float side = engine::plane::IsClockwise(worldPoints) ? -1.f : 1.f;
  for (size_t i = 0; i < n; ++i) {
    // The difference runs from the next corner back to this one. For a bottom edge from (-1.5,
    // -0.4) to (1.5, -0.4) it is (-3, 0), which gives the normal (0, -3), pointing down and as
    // long as the edge.
    Vector2 e = worldPoints[i] - worldPoints[(i + 1) % n];
    normals.push_back(Vector2{-e.y, e.x} * side);
  }
  position = transform().position();
  scale = transform().localScale();
  rotation = transform().rotation();
}

void Wall::Update() {
  if (isMoved) FollowPointer();
  engine::Transform& t = transform();
  // Compared with the pose of the last rebuild, not of the last frame, so slow drift adds up until
  // it passes the tolerance.
  bool moved = (t.position() - position).SqrMagnitude() >= 1e-10f ||
               (t.localScale() - scale).SqrMagnitude() >= 1e-10f ||
               engine::Quaternion::Dot(t.rotation(), rotation) <= 0.999999f;
  if (moved) setWorldPoints();
}

Vector3 Wall::checkCollision(const NodeScrypt& node) const {
  Vector3 np = node.transform().position();
  Vector2 p{np.x, np.y};
  float best_depth = std::numeric_limits<float>::infinity();
  Vector2 best_normal;
  if (normals.empty() || worldPoints.size() < 3) return {};
  for (Vector2 n : normals) {
    float lo = std::numeric_limits<float>::infinity();
    float hi = -lo;
    for (Vector2 c : worldPoints) {
      float d = Vector2::Dot(n, c);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    float d = Vector2::Dot(n, p);
    // A gap along one normal is enough to prove the node outside. A node exactly on an edge passes
    // with depth 0.
    if (d < lo || d > hi) return {};
    // How far the node lies inside, measured from this edge (outward normal).
    float depth = hi - d;
    if (depth < best_depth) {
      best_depth = depth;
      best_normal = n;
    }
  }
  // Depth and normal both carry the edge's length, so dividing by its square gives world units:
  // depth 0.3 on the normal (0, 3) moves the node by 0.3 / 9 * 3 = 0.1.
  Vector2 move =
      best_normal *
      (best_depth / (best_normal.SqrMagnitude() + std::numeric_limits<float>::denorm_min()));
  return {move.x, move.y, 0};
}

// ---- Circle ------------------------------------------------------------------------

void CircleCollision::Awake() { Radius = transform().localScale().x / 2; }

void CircleCollision::Start() { Awake(); }

void CircleCollision::Update() {
  if (isMoved) FollowPointer();
}

void CircleCollision::checkCollision(NodeScrypt& node) const {
  Vector3 c = transform().position();
  Vector3 p = node.transform().position();
  if (std::fabs(p.x - c.x) > Radius || std::fabs(p.y - c.y) > Radius) return;
  Vector3 d = p - c;
  float dist = d.Magnitude();
  if (dist > Radius) return;
  // At the very centre there is no direction to push in, so the node keeps its place and is only
  // slowed.
  Vector3 dir = dist <= 0.00001f ? Vector3{} : d / dist;
  Vector3 out = p + dir * (Radius - dist);
  node.transform().SetPosition(out);
  node.position = out;
  node.velocity = node.velocity * 0.7f;
}

}  // namespace springnet
