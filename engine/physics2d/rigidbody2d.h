#pragma once
// Rigidbody2D: a body in the 2D world. Colliders on its object and on its
// children (down to the next Rigidbody2D) become part of it.
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics2d/physics2d.h"

class b2Body;

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class RigidbodyInterpolation2D { None, Interpolate, Extrapolate };
enum class RigidbodySleepMode2D { NeverSleep, StartAwake, StartAsleep };

enum class RigidbodyConstraints2D : int {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezeRotation = 4,
  FreezePosition = 3,
  FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator~(RigidbodyConstraints2D a) {
  return static_cast<RigidbodyConstraints2D>(~static_cast<int>(a) & 7);
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

class Rigidbody2D : public Behaviour {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
  }
  bool simulated() const { return simulated_; }
  void SetSimulated(bool on);

  // Mass in kilograms, whatever the colliders' sizes.
  float mass() const { return mass_; }
  void SetMass(float mass);
  float gravityScale() const { return gravity_scale_; }
  void SetGravityScale(float scale);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angular_drag_; }
  void SetAngularDrag(float drag);
  float inertia() const;
  Vector2 centerOfMass() const;  // local
  Vector2 worldCenterOfMass() const;

  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degrees_per_second);

  RigidbodyConstraints2D constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints2D c);
  bool freezeRotation() const {
    return HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation);
  }
  void SetFreezeRotation(bool freeze);

  CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
  RigidbodySleepMode2D sleepMode() const { return sleep_mode_; }
  void SetSleepMode(RigidbodySleepMode2D mode);
  RigidbodyInterpolation2D interpolation =
      RigidbodyInterpolation2D::None;  // drawing only: no effect

  // Reports contacts with kinematic and static bodies too (the world runs an
  // overlap pass of its own for those pairs).
  bool useFullKinematicContacts() const { return full_kinematic_contacts_; }
  void SetUseFullKinematicContacts(bool on) { full_kinematic_contacts_ = on; }

  // Pose of the body (world space; rotation in degrees). Setting moves the
  // body and its transform at once.
  Vector2 position() const;
  void SetPosition(Vector2 p);
  float rotation() const;
  void SetRotation(float degrees);

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddRelativeForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // Moves the body to the pose over the next step (through velocity, so it
  // pushes what it meets), then leaves its velocity as it was.
  void MovePosition(Vector2 position);
  void MoveRotation(float degrees);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }

  Vector2 GetPoint(Vector2 world_point) const;          // world -> body space
  Vector2 GetRelativePoint(Vector2 local_point) const;  // body -> world space
  Vector2 GetPointVelocity(Vector2 world_point) const;

  int attachedColliderCount() const { return static_cast<int>(colliders_.size()); }
  const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }
  bool IsTouching(const Collider2D& other) const;

  b2Body* body() const { return body_; }  // for the physics module

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct Physics2DWorld::Impl;
  void ApplySettings();
  void ApplyMass();

  Physics2DWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  float mass_ = 1.f;
  float gravity_scale_ = 1.f;
  float drag_ = 0.f;
  float angular_drag_ = 0.05f;
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
  CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
  RigidbodySleepMode2D sleep_mode_ = RigidbodySleepMode2D::StartAwake;
  bool full_kinematic_contacts_ = false;
  // Values set before the body exists.
  Vector2 pending_velocity_;
  float pending_angular_velocity_ = 0;
  // The transform pose last written or read, to notice moves made by code.
  Vector3 synced_position_;
  Quaternion synced_rotation_;
  Vector2 synced_body_position_;
  float synced_body_angle_ = 0;
  // MovePosition / MoveRotation requests for the next step.
  bool move_position_ = false, move_rotation_ = false;
  Vector2 move_target_;
  float move_angle_ = 0;  // radians
  Vector2 saved_velocity_;
  float saved_angular_velocity_ = 0;
  Vector2 frozen_position_;
  std::vector<Collider2D*> colliders_;
  int list_index_ = -1;
};

}  // namespace engine
