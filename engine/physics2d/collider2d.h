#pragma once
// 2D colliders: circle, box, polygon and edge. A collider joins the nearest
// Rigidbody2D on its object or a parent; without one it is static. Size,
// offset, trigger flag and material may change at any time: the shapes are
// rebuilt before the next step or query.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics2d/physics2d.h"

class b2Body;
class b2Fixture;

namespace engine {

namespace detail2d {
struct ShapeList;
}

struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.f;
};

struct ColliderDistance2D {
  Vector2 pointA, pointB;  // closest points on this collider and the other
  Vector2 normal;          // from A toward B
  float distance = 0;      // 0 when overlapping
  bool isValid = false;
  bool overlapped = false;
  bool isOverlapped() const { return overlapped; }
};

class Collider2D : public Behaviour {
 public:
  Collider2D();
  ~Collider2D() override;

  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  bool isTrigger() const { return is_trigger_; }
  void SetIsTrigger(bool trigger);
  // Collider density when the body mass is left to the colliders; unused
  // while the body has its own mass (always, here).
  float density() const { return density_; }
  void SetDensity(float density);
  bool usedByEffector() const { return used_by_effector_; }
  void SetUsedByEffector(bool on) { used_by_effector_ = on; }

  const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);
  // The material in effect (the body's, the collider's or the default).
  PhysicsMaterial2D material() const;

  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  // World-space bounds of the built shapes (z from the transform).
  Bounds bounds() const;
  // Whether the world point lies inside this collider.
  bool OverlapPoint(Vector2 point) const;
  // The nearest point of this collider to a world point (the point itself when inside).
  Vector2 ClosestPoint(Vector2 point) const;
  ColliderDistance2D Distance(const Collider2D& other) const;
  bool IsTouching(const Collider2D& other) const;
  bool IsTouchingLayers(int layerMask = Physics2D::AllLayers) const;

  // Marks the shapes for rebuilding (called by the setters).
  void Refresh();
  uint32_t id() const { return id_; }
  int shapeCount() const { return static_cast<int>(fixtures_.size()); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Appends this collider's shapes in the space of `list` (its body's frame).
  virtual void BuildShapes(detail2d::ShapeList& list) const = 0;

 private:
  friend struct Physics2DWorld::Impl;
  friend struct detail2d::ShapeList;
  Physics2DWorld* world_ = nullptr;
  uint32_t id_;
  Vector2 offset_;
  bool is_trigger_ = false;
  bool used_by_effector_ = false;
  float density_ = 1.f;
  std::shared_ptr<PhysicsMaterial2D> material_;

  // Built state.
  Rigidbody2D* rigidbody_ = nullptr;  // the body it belongs to, when any
  b2Body* static_body_ = nullptr;     // its own body when it has no Rigidbody2D
  std::vector<b2Fixture*> fixtures_;
  bool dirty_ = false;
  bool built_trigger_ = false;
  bool registered_ = false;
  // Pose relative to the body (child colliders), to notice moves.
  Vector3 rel_position_;
  float rel_angle_ = 0;
  Vector3 built_scale_{1, 1, 1};
  // Static bodies: the transform pose last synced.
  Vector3 synced_position_;
  Quaternion synced_rotation_;
  // Cached "does any receiver of this collider handle contacts".
  size_t handler_key_size_ = static_cast<size_t>(-1);
  const void* handler_key_back_ = nullptr;
  const void* handler_key_body_ = nullptr;
  bool has_handlers_ = false;
  int list_index_ = -1;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  void BuildShapes(detail2d::ShapeList& list) const override;

 private:
  float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);
  float edgeRadius() const { return edge_radius_; }
  void SetEdgeRadius(float r);

 protected:
  void BuildShapes(detail2d::ShapeList& list) const override;

 private:
  Vector2 size_{1, 1};
  float edge_radius_ = 0;
};

// A closed outline of any shape (split into convex pieces for the world).
class PolygonCollider2D : public Collider2D {
 public:
  PolygonCollider2D();
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);
  int pathCount() const { return 1; }
  const std::vector<Vector2>& GetPath(int) const { return points_; }
  void SetPath(int, std::vector<Vector2> points) { SetPoints(std::move(points)); }

 protected:
  void BuildShapes(detail2d::ShapeList& list) const override;

 private:
  std::vector<Vector2> points_;
};

// An open chain of segments.
class EdgeCollider2D : public Collider2D {
 public:
  EdgeCollider2D();
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);
  int edgeCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }

 protected:
  void BuildShapes(detail2d::ShapeList& list) const override;

 private:
  std::vector<Vector2> points_;
};

}  // namespace engine
