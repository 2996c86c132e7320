#pragma once
// 3D physics: the per-engine world, the Physics facade (gravity, rays, layer
// masks), contact reports and the hooks behaviours implement.
//
// Contacts and triggers are gathered after each fixed step and dispatched as
// enter, stay (every step while touching) and exit to the objects of both
// colliders (and to the object of the body a child collider belongs to).
// Trigger reports need a Rigidbody on at least one side.
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/physics2d/layers.h"

namespace engine {

class Collider;
class Rigidbody;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // points from the other collider toward the receiver's
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A collision as one side sees it: `collider` is the other side's collider.
class Collision {
 public:
  static constexpr int kMaxContacts = 8;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;    // the other side's body, when any
  GameObject* gameObject = nullptr;  // the other side's body object, else its collider's
  Transform* transform = nullptr;
  Vector3 relativeVelocity;  // the other side's velocity minus the receiver's, before the step
  Vector3 impulse;

  int contactCount() const { return count_; }
  std::span<const ContactPoint> contacts() const {
    return {contacts_, static_cast<size_t>(count_)};
  }
  const ContactPoint& GetContact(int i) const { return contacts_[i]; }
  void AddContact(const ContactPoint& c) {
    if (count_ < kMaxContacts) contacts_[count_++] = c;
  }

 private:
  ContactPoint contacts_[kMaxContacts];
  int count_ = 0;
};

// The contact hooks; a behaviour inherits this beside Behaviour. Hooks reach
// behaviours of active objects (enabled or not) and never objects already
// marked for destruction.
class Contact3DHandler {
 public:
  virtual ~Contact3DHandler() = default;
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;  // the body's transform, else the collider's
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  bool triggerFlag = false;  // the collider hit is a trigger
  GameObject* gameObject() const;
  explicit operator bool() const { return collider != nullptr; }
};

class PhysicsWorld : public Service {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  Engine& engine() const { return engine_; }
  void Simulate(float dt);
  void SyncTransforms();

  Vector3 gravity() const;
  void SetGravity(Vector3 g);
  bool autoSimulation = true;
  bool queriesHitTriggers = true;

  void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;

  uint64_t stepCount() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  int hook_ = 0;
};

class Physics {
 public:
  static constexpr int AllLayers = -1;
  static constexpr int DefaultRaycastLayers = ~(1 << layers::kIgnoreRaycast);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static Vector3 gravity();
  static void SetGravity(Vector3 g);
  static bool autoSimulation();
  static void SetAutoSimulation(bool on);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);
  static void Simulate(float step);
  static void SyncTransforms();
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // The first hit along the ray (false when none), and every hit in distance order.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(
      const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit,
                       int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  static PhysicsWorld& world();
};

}  // namespace engine
