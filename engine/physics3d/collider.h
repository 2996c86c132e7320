#pragma once
// 3D colliders: box, sphere, capsule and (static) triangle mesh. Sizes and
// centres may change at run time; shapes are rebuilt before the next step.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics3d/physics3d.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return is_trigger_; }
  void SetIsTrigger(bool on);
  Rigidbody* attachedRigidbody() const { return rigidbody_; }
  // World-space bounds of the shape.
  Bounds bounds() const;
  uint32_t id() const { return id_; }
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // A new shape in the collider's own space, scaled; `offset` gets the
  // shape's centre in that space.
  virtual btCollisionShape* MakeShape(Vector3 scale, Vector3& offset) const = 0;

 private:
  friend struct PhysicsWorld::Impl;
  friend class MeshCollider;
  PhysicsWorld* world_ = nullptr;
  uint32_t id_;
  bool is_trigger_ = false;
  bool registered_ = false;
  bool dirty_ = false;
  Rigidbody* rigidbody_ = nullptr;
  btCollisionShape* shape_ = nullptr;
  btCollisionObject* object_ = nullptr;  // own object (static colliders and triggers)
  int child_index_ = -1;                 // in the body's compound
  Vector3 rel_position_;
  Quaternion rel_rotation_;
  Vector3 synced_position_;
  Quaternion synced_rotation_;
  Vector3 built_scale_{1, 1, 1};
  size_t handler_key_size_ = static_cast<size_t>(-1);
  const void* handler_key_back_ = nullptr;
  bool has_handlers_ = false;
};

class BoxCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c) {
    center_ = c;
    Refresh();
  }
  Vector3 size() const { return size_; }
  void SetSize(Vector3 s) {
    size_ = s;
    Refresh();
  }

 protected:
  btCollisionShape* MakeShape(Vector3 scale, Vector3& offset) const override;

 private:
  Vector3 center_;
  Vector3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c) {
    center_ = c;
    Refresh();
  }
  float radius() const { return radius_; }
  void SetRadius(float r) {
    radius_ = r;
    Refresh();
  }

 protected:
  btCollisionShape* MakeShape(Vector3 scale, Vector3& offset) const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c) {
    center_ = c;
    Refresh();
  }
  float radius() const { return radius_; }
  void SetRadius(float r) {
    radius_ = r;
    Refresh();
  }
  float height() const { return height_; }  // end to end, caps included
  void SetHeight(float h) {
    height_ = h;
    Refresh();
  }
  int direction() const { return direction_; }  // 0 x, 1 y, 2 z
  void SetDirection(int d) {
    direction_ = d < 0 || d > 2 ? 1 : d;
    Refresh();
  }

 protected:
  btCollisionShape* MakeShape(Vector3 scale, Vector3& offset) const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

// A triangle mesh; static only (on a body it acts as a fixed part of the world).
class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;
  // Vertices and triangles (three indices each).
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }

 protected:
  btCollisionShape* MakeShape(Vector3 scale, Vector3& offset) const override;

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  struct MeshData;
  mutable std::vector<std::unique_ptr<MeshData>> meshes_;  // kept alive for shapes built from them
};

}  // namespace engine
