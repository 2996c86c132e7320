#pragma once
// Soft bodies in the engine's object model: the per-engine soft-body world
// (stepped in the fixed step) and SoftBody2D, the component that puts a soft
// body (or a static outline) on a GameObject.
//
// Each fixed step the world first moves bodies whose object was moved by code
// since the last step, then steps, then writes every body's position and
// angle back to its object's transform (x, y and the rotation about z; z and
// the scale are left alone, and the scale does not resize the body).
// Collision events are raised inside the step, before the routines waiting
// for the fixed step and the FixedUpdate of that step run.
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/softbody2d/soft_body.h"
#include "engine/softbody2d/soft_world.h"

namespace engine {

class SoftBody2D;

class SoftBodyService : public Service {
 public:
  explicit SoftBodyService(Engine& engine);
  ~SoftBodyService() override;

  Engine& engine() const { return engine_; }
  SoftWorld& world() { return world_; }
  // Steps on the engine's fixed step when set (the default).
  bool autoSimulation = true;
  // One step of `dt` seconds with the transform sync on both sides.
  void Simulate(float dt);

  // The current engine's service.
  static SoftBodyService& Current();

 private:
  friend class SoftBody2D;
  void Register(SoftBody2D& component);
  void Unregister(SoftBody2D& component);

  Engine& engine_;
  SoftWorld world_;
  std::vector<SoftBody2D*> components_;
  int hook_ = 0;
};

class SoftBody2D : public Behaviour {
 public:
  SoftBody2D() = default;
  ~SoftBody2D() override;

  // The recipe; read when the body is built (on first use or OnEnable), at
  // the object's pose. Rebuild() applies a changed recipe.
  SoftBodyDef def;

  SoftBody& body();
  const SoftBody& body() const { return const_cast<SoftBody2D*>(this)->body(); }
  void Rebuild();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class SoftBodyService;
  void Build();
  void PullTransform();  // a pose set on the transform by code moves the body
  void PushTransform();  // the body's pose to the transform

  std::unique_ptr<SoftBody> body_;
  SoftBodyService* service_ = nullptr;
  Vector3 synced_position_;
  Quaternion synced_rotation_;
};

}  // namespace engine
