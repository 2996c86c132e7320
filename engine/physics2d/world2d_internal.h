#pragma once
// Private to the 2D physics module: the world's state over Box2D. Only the
// module's .cpp files include this (and with it Box2D).
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/contact_tracker.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"

namespace engine {

namespace detail2d {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// The angle about z of a rotation, in radians.
float AngleOf(const Quaternion& q);
// A rotation with the given z angle, keeping the x and y tilt of `like`.
Quaternion WithAngle(const Quaternion& like, float radians);

// Shapes in a body's frame, built from collider-local geometry.
struct ShapeList {
  using Shape = std::variant<b2CircleShape, b2PolygonShape, b2EdgeShape>;
  // Maps collider space (scaled, rotated, moved) into the body's frame.
  b2Vec2 translation{0, 0};
  float angle = 0;
  Vector2 scale{1, 1};
  std::vector<Shape> shapes;

  b2Vec2 Map(Vector2 local) const;
  float MapRadius(float r) const;
  void AddCircle(Vector2 center, float radius);
  // A convex outline (collider space); refused when degenerate.
  bool AddConvex(const Vector2* points, int count, float radius = 0);
  // Any simple outline, split into convex pieces.
  void AddOutline(const std::vector<Vector2>& points);
  void AddEdge(Vector2 a, Vector2 b);
};

}  // namespace detail2d

struct Joint2D::BuildContext {
  b2World* world;
  b2Body* bodyA;
  b2Body* bodyB;  // the connected body, or the world's fixed ground body
  b2Body* ground;
  Rigidbody2D* rigidbody;
  Rigidbody2D* connected;  // null: bodyB is the ground
};

struct Physics2DWorld::Impl : public b2ContactListener,
                              public b2ContactFilter,
                              public b2DestructionListener {
  explicit Impl(Physics2DWorld& owner);
  ~Impl() override;

  // b2ContactListener
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  // b2ContactFilter
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  // b2DestructionListener
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;

  // Registration (from the components).
  void AddBody(Rigidbody2D& rb);
  void RemoveBody(Rigidbody2D& rb);
  void AddCollider(Collider2D& c);
  void RemoveCollider(Collider2D& c);
  void MarkDirty(Collider2D& c);
  void AddJoint(Joint2D& j);
  void RemoveJoint(Joint2D& j);
  void MarkDirty(Joint2D& j);
  void AddEffector(AreaEffector2D& e) { effectors.push_back(&e); }
  void RemoveEffector(AreaEffector2D& e) { std::erase(effectors, &e); }

  // Shapes.
  void BuildCollider(Collider2D& c);
  void DestroyFixtures(Collider2D& c);
  void DestroyStaticBody(Collider2D& c);
  Rigidbody2D* FindBodyFor(const Collider2D& c) const;
  void BuildJoint(Joint2D& j);
  void DestroyJoint(Joint2D& j);
  void DestroyJointsOf(b2Body* body);

  // Step parts.
  void Simulate(float dt);
  void Sync();
  void PushTransforms();
  void RebuildDirty();
  void ApplyEffectors();
  void OverlapPass();
  void PullTransforms();
  void BreakJoints();
  void Dispatch();

  // Contact pairs.
  struct PairData {
    int count = 0;              // touching Box2D contacts
    uint64_t overlap_step = 0;  // the step our own overlap pass saw it
    Vector2 rel_velocity;       // b's velocity minus a's when it began
    bool from_overlap = false;
  };
  using Contacts = ContactTracker<Collider2D, PairData>;
  using Pair = Contacts::Pair;
  bool Touching(const Pair& p) const { return p.data.count > 0 || p.data.overlap_step == step; }
  // Ends every pair of a collider that goes away, reporting exits at once.
  void KillPairs(Collider2D& c);
  void Deliver(Pair& p, ContactKind kind);
  void DeliverSide(Pair& p, Collider2D& self, Collider2D& other, ContactKind kind, bool trigger);
  bool HasHandlers(Collider2D& c);
  void FillContacts(const Pair& p, Collider2D& self, Collision2D& out) const;
  Vector2 VelocityAt(const Collider2D& c) const;

  // Queries.
  bool Accept(const Collider2D* c, int mask) const;
  void SortByDepth(std::vector<Collider2D*>& list) const;

  Physics2DWorld& owner;
  Engine& engine;
  b2World world;
  b2Body* ground = nullptr;
  uint32_t layer_masks[32];
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  std::vector<Collider2D*> dirty_colliders;
  std::vector<Joint2D*> joints;
  std::vector<Joint2D*> dirty_joints;
  std::vector<AreaEffector2D*> effectors;
  std::vector<Rigidbody2D*> movers;  // MovePosition / MoveRotation pending
  Contacts contacts;
  uint64_t step = 0;
  bool stepping = false;
  float last_dt = 0.02f;
};

}  // namespace engine
