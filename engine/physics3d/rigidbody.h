/*
 * Holds the settings and motion state of a simulated body and hands them to Bullet while the
 * component is enabled. Setters store their value first and pass it on if a Bullet body exists, so
 * settings made while disabled take effect on enabling. The physics world works on the private
 * fields directly: it fills the collider list, compares the synced pose with the Transform to spot
 * moves by game code, and consumes the move targets.
 */
#pragma once
// Rigidbody: a dynamic or kinematic body in the 3D world. Colliders on its
// object and its children (down to the next Rigidbody) are its shape.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics3d/physics3d.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
// True as soon as one bit is shared, so a combined flag need not be fully set:
// HasFlag(FreezePositionX, FreezePosition) is 2 & 14 = 2, hence true.
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints f) {
  return (static_cast<int>(set) & static_cast<int>(f)) != 0;
}

class Rigidbody : public Behaviour {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float m);
  bool useGravity() const { return use_gravity_; }
  void SetUseGravity(bool on);
  bool isKinematic() const { return kinematic_; }
  void SetIsKinematic(bool on);
  bool detectCollisions() const { return detect_collisions_; }
  void SetDetectCollisions(bool on);
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angular_drag_; }
  void SetAngularDrag(float d);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);
  // Needs all three rotation bits (16 + 32 + 64 = 112); freezing X and Y alone gives 48 and
  // returns false.
  bool freezeRotation() const { return (static_cast<int>(constraints_) & 112) == 112; }
  void SetFreezeRotation(bool on);

  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(Vector3 w);

  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  void MovePosition(Vector3 p);
  void MoveRotation(Quaternion q);

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct PhysicsWorld::Impl;
  friend class Collider;
  PhysicsWorld* world_ = nullptr;
  btRigidBody* body_ = nullptr;
  btCompoundShape* compound_ = nullptr;
  std::vector<Collider*> colliders_;  // compound children, in order
  bool shape_dirty_ = false;
  float mass_ = 1;
  bool use_gravity_ = true;
  bool kinematic_ = false;
  bool detect_collisions_ = true;
  float drag_ = 0, angular_drag_ = 0.05f;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  // Velocities to use while there is no Bullet body; the next one created starts with them.
  Vector3 pending_velocity_, pending_angular_;
  Vector3 pre_step_velocity_;
  // Pose last exchanged with Bullet. A Transform that differs from it was moved from outside the
  // simulation.
  Vector3 synced_position_;
  Quaternion synced_rotation_;
  bool move_position_ = false, move_rotation_ = false;
  Vector3 move_target_;
  Quaternion move_rotation_target_;
};

}  // namespace engine
