#pragma once
// 2D joints, made and removed at run time. A joint sits on an object with a
// Rigidbody2D and ties it to `connectedBody` (or to a fixed point in the
// world when there is none). Changed settings take effect before the next step.
#include <limits>

#include "engine/core/game_object.h"
#include "engine/physics2d/physics2d.h"

class b2Joint;

namespace engine {

struct JointMotor2D {
  float motorSpeed = 0;  // degrees per second
  float maxMotorTorque = 10000;
};
struct JointAngleLimits2D {
  float min = 0;  // degrees
  float max = 359;
};

class Joint2D : public Behaviour {
 public:
  ~Joint2D() override;

  Rigidbody2D* connectedBody() const { return connected_.get(); }
  void SetConnectedBody(Rigidbody2D* body);
  bool enableCollision() const { return enable_collision_; }
  void SetEnableCollision(bool on);
  // Breaks (destroys this component) when the reaction force passes it.
  float breakForce = std::numeric_limits<float>::infinity();

  Rigidbody2D* attachedRigidbody() const;
  Vector2 reactionForce() const;
  float reactionTorque() const;
  bool isBuilt() const { return joint_ != nullptr; }

  // Marks the joint for rebuilding (called by the setters).
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  struct BuildContext;
  virtual b2Joint* Build(BuildContext& ctx) = 0;
  // Live updates that need no rebuild.
  virtual void Apply() {}
  b2Joint* joint() const { return joint_; }

 private:
  friend struct Physics2DWorld::Impl;
  Physics2DWorld* world_ = nullptr;
  Ref<Rigidbody2D> connected_;
  bool enable_collision_ = false;
  b2Joint* joint_ = nullptr;
  bool dirty_ = false;
  bool registered_ = false;
  bool reported_missing_body_ = false;
};

class AnchoredJoint2D : public Joint2D {
 public:
  Vector2 anchor() const { return anchor_; }  // in this body's space
  void SetAnchor(Vector2 a);
  // In the connected body's space (world space without one).
  Vector2 connectedAnchor() const { return connected_anchor_; }
  // Setting it turns autoConfigureConnectedAnchor off.
  void SetConnectedAnchor(Vector2 a);
  bool autoConfigureConnectedAnchor() const { return auto_connected_; }
  void SetAutoConfigureConnectedAnchor(bool on);

 protected:
  // World anchors for the build; fills connected_anchor_ when auto.
  void ResolveAnchors(BuildContext& ctx, float out_a[2], float out_b[2]);
  Vector2 anchor_;
  Vector2 connected_anchor_;
  bool auto_connected_ = true;
};

class HingeJoint2D : public AnchoredJoint2D {
 public:
  bool useMotor() const { return use_motor_; }
  void SetUseMotor(bool on);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D m);
  bool useLimits() const { return use_limits_; }
  void SetUseLimits(bool on);
  JointAngleLimits2D limits() const { return limits_; }
  void SetLimits(JointAngleLimits2D l);
  float jointAngle() const;  // degrees
  float jointSpeed() const;  // degrees per second

 protected:
  b2Joint* Build(BuildContext& ctx) override;
  void Apply() override;

 private:
  bool use_motor_ = false, use_limits_ = false;
  JointMotor2D motor_;
  JointAngleLimits2D limits_;
};

// Distance and spring joints start with the connected anchor at the
// connected body's origin (autoConfigureConnectedAnchor off).
class DistanceJoint2D : public AnchoredJoint2D {
 public:
  DistanceJoint2D() { auto_connected_ = false; }
  float distance() const { return distance_; }
  void SetDistance(float d);
  bool autoConfigureDistance() const { return auto_distance_; }
  void SetAutoConfigureDistance(bool on);
  bool maxDistanceOnly() const { return max_only_; }
  void SetMaxDistanceOnly(bool on);

 protected:
  b2Joint* Build(BuildContext& ctx) override;

 protected:
  float distance_ = 1;
  bool auto_distance_ = true;
  bool max_only_ = false;
};

class SpringJoint2D : public AnchoredJoint2D {
 public:
  SpringJoint2D() { auto_connected_ = false; }
  float distance() const { return distance_; }
  void SetDistance(float d);
  bool autoConfigureDistance() const { return auto_distance_; }
  void SetAutoConfigureDistance(bool on);
  float frequency() const { return frequency_; }
  void SetFrequency(float hz);
  float dampingRatio() const { return damping_; }
  void SetDampingRatio(float r);

 protected:
  b2Joint* Build(BuildContext& ctx) override;

 private:
  float distance_ = 1;
  bool auto_distance_ = true;
  float frequency_ = 1;
  float damping_ = 0;
};

class FixedJoint2D : public AnchoredJoint2D {
 public:
  float frequency() const { return frequency_; }  // 0: rigid
  void SetFrequency(float hz);
  float dampingRatio() const { return damping_; }
  void SetDampingRatio(float r);

 protected:
  b2Joint* Build(BuildContext& ctx) override;

 private:
  float frequency_ = 0;
  float damping_ = 0;
};

// Pulls a point of the body toward a world target, like a spring.
class TargetJoint2D : public Joint2D {
 public:
  Vector2 anchor() const { return anchor_; }  // in this body's space
  void SetAnchor(Vector2 a);
  Vector2 target() const { return target_; }
  void SetTarget(Vector2 t);
  bool autoConfigureTarget() const { return auto_target_; }
  void SetAutoConfigureTarget(bool on) { auto_target_ = on; }
  float frequency() const { return frequency_; }
  void SetFrequency(float hz);
  float dampingRatio() const { return damping_; }
  void SetDampingRatio(float r);
  float maxForce() const { return max_force_; }
  void SetMaxForce(float f);

 protected:
  b2Joint* Build(BuildContext& ctx) override;
  void Apply() override;

 private:
  Vector2 anchor_;
  Vector2 target_;
  bool auto_target_ = true;
  bool target_set_ = false;
  float frequency_ = 5;
  float damping_ = 1;
  float max_force_ = 1000;
};

// Pushes dynamic bodies that are inside this object's trigger colliders
// (those marked usedByEffector, or any trigger when none is) with a force
// each step.
class AreaEffector2D : public Behaviour {
 public:
  float forceAngle = 0;  // degrees; relative to the object's rotation unless useGlobalAngle
  bool useGlobalAngle = false;
  float forceMagnitude = 0;
  float forceVariation = 0;  // a random amount in [-variation, variation] is added each step
  float drag = 0;            // linear damping force factor on bodies inside
  float angularDrag = 0;
  int colliderMask = Physics2D::AllLayers;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct Physics2DWorld::Impl;
  Physics2DWorld* world_ = nullptr;
};

}  // namespace engine
