#pragma once
// 2D physics: the per-engine world, the Physics2D facade (gravity, queries,
// layer collision matrix), contact reports and the hooks behaviours implement.
//
// The world steps on the engine's fixed step. Contacts and triggers are
// gathered during the step and dispatched after it as enter, stay (every
// step while touching) and exit, to the objects of both colliders (and to the
// object of the body a child collider belongs to). Handlers may destroy
// objects, change bodies and run queries: nothing they do reaches the world
// while it is stepping.
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/physics2d/layers.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;        // points from the other collider toward the receiver's
  float separation = 0;  // negative while overlapping
  float normalImpulse = 0;
};

// A collision as one side sees it: `collider` is the other side's collider,
// `otherCollider` the receiver's own.
class Collision2D {
 public:
  static constexpr int kMaxContacts = 8;

  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;       // the other side's body (null when static)
  Rigidbody2D* otherRigidbody = nullptr;  // the receiver's body
  GameObject* gameObject = nullptr;       // the other side's body object, else its collider's
  Transform* transform = nullptr;
  Vector2 relativeVelocity;  // the other side's velocity minus the receiver's
  bool enabled = true;

  int contactCount() const { return contact_count_; }
  std::span<const ContactPoint2D> contacts() const {
    return {contacts_, static_cast<size_t>(contact_count_)};
  }
  const ContactPoint2D& GetContact(int index) const { return contacts_[index]; }
  void AddContact(const ContactPoint2D& c) {
    if (contact_count_ < kMaxContacts) contacts_[contact_count_++] = c;
  }
  void ClearContacts() { contact_count_ = 0; }

 private:
  ContactPoint2D contacts_[kMaxContacts];
  int contact_count_ = 0;
};

// The contact hooks. A behaviour that wants them inherits this beside
// Behaviour; the world finds it on the objects involved. As the usual engine
// does, hooks reach behaviours of active objects whether or not the behaviour
// itself is enabled, and never reach objects already marked for destruction.
class Contact2DHandler {
 public:
  virtual ~Contact2DHandler() = default;
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Transform* transform = nullptr;  // the body's transform, else the collider's
  Vector2 point;
  Vector2 normal;
  Vector2 centroid;  // a cast shape's centre at the hit (the point for rays)
  float distance = 0;
  float fraction = 0;
  explicit operator bool() const { return collider != nullptr; }
};

// The per-engine 2D world. Behaviour code uses the Physics2D facade; tests
// and tools may reach it through engine.GetService<Physics2DWorld>().
class Physics2DWorld : public Service {
 public:
  explicit Physics2DWorld(Engine& engine);
  ~Physics2DWorld() override;

  Engine& engine() const { return engine_; }

  // One step of `dt` seconds, with transform sync and the contact dispatch.
  // Ignored (with a warning) when called from inside a contact handler.
  void Simulate(float dt);
  // Brings bodies in line with transforms moved by code and rebuilds changed
  // colliders and joints (done before each step and, with autoSyncTransforms,
  // before each query).
  void SyncTransforms();

  Vector2 gravity() const;
  void SetGravity(Vector2 g);
  bool autoSimulation = true;
  bool autoSyncTransforms = true;
  bool queriesHitTriggers = true;
  bool queriesStartInColliders = true;

  // Layer collision matrix.
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  uint32_t GetLayerCollisionMask(int layer) const;
  void SetLayerCollisionMask(int layer, uint32_t mask);

  uint64_t stepCount() const;
  int bodyCount() const;
  int contactPairCount() const;  // touching pairs being tracked

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  int hook_ = 0;
};

// Static facade over the current engine's 2D world.
class Physics2D {
 public:
  static constexpr int AllLayers = -1;
  static constexpr int DefaultRaycastLayers = ~(1 << layers::kIgnoreRaycast);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static Vector2 gravity();
  static void SetGravity(Vector2 g);
  static bool autoSimulation();
  static void SetAutoSimulation(bool on);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);
  static bool queriesStartInColliders();
  static void SetQueriesStartInColliders(bool on);
  static void Simulate(float step);
  static void SyncTransforms();

  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  static uint32_t GetLayerCollisionMask(int layer);
  static void SetLayerCollisionMask(int layer, uint32_t mask);

  // Rays: the first hit, or every hit in distance order. A zero-length ray is
  // a point test. With queriesStartInColliders a ray that starts inside a
  // collider hits it at distance 0.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                              int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                              float distance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
  static int RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                             float distance = Infinity, int layerMask = DefaultRaycastLayers);
  static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end,
                                               int layerMask = DefaultRaycastLayers);
  // A circle swept along a direction.
  static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction,
                                 float distance = Infinity, int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                 float distance = Infinity,
                                                 int layerMask = DefaultRaycastLayers);
  // A 3D ray (e.g. from a camera) against the 2D world: each collider is met
  // where the ray crosses its object's depth. Hits front first.
  static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Infinity,
                                         int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = Infinity,
                                                         int layerMask = DefaultRaycastLayers);

  // Overlaps. "First" is the collider with the lowest depth (z); lists are in
  // increasing depth, then creation order.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point,
                                                  int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapCircle(Vector2 point, float radius,
                                   int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                   int layerMask = DefaultRaycastLayers);
  // Fills at most results.size() colliders; returns how many.
  static int OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results,
                                   int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle,
                                int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapArea(Vector2 pointA, Vector2 pointB,
                                 int layerMask = DefaultRaycastLayers);

  static Physics2DWorld& world();
};

}  // namespace engine
