// The 2D world over Box2D: stepping, transform sync, contact tracking and
// dispatch.
#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/physics2d/world2d_internal.h"
#include "engine/random/random.h"

namespace engine {

using detail2d::FromB2;
using detail2d::ToB2;

namespace detail2d {

// Rotation about z in radians. With no x or y part the quaternion is (0, 0, sin(a/2), cos(a/2)),
// so the half angle comes straight from atan2: z = w = 0.7071 gives 2 · π/4 = π/2. Tilted objects
// take the longer way through Euler angles.
float AngleOf(const Quaternion& q) {
  if (q.x == 0 && q.y == 0) return 2.f * std::atan2(q.z, q.w);
  return q.EulerAngles().z * kDeg2Rad;
}

// The reverse of AngleOf: replaces the z angle and keeps the x and y tilt of the given rotation,
// so that a tilted sprite stays tilted when its body turns. Flat rotations skip the Euler round
// trip.
Quaternion WithAngle(const Quaternion& like, float radians) {
  if (like.x == 0 && like.y == 0) return {0, 0, std::sin(radians * 0.5f), std::cos(radians * 0.5f)};
  Vector3 e = like.EulerAngles();
  return Quaternion::Euler(e.x, e.y, radians * kRad2Deg);
}

}  // namespace detail2d

namespace {

Collider2D* ColliderOf(b2Fixture* f) {
  // BuildCollider stores the pointer in each fixture it makes.
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

}  // namespace

// ---- Construction -----------------------------------------------------------

Physics2DWorld::Impl::Impl(Physics2DWorld& o)
    : owner(o), engine(o.engine()), world(b2Vec2(0, -9.81f)) {
  // Impl itself receives the callbacks. They arrive while Box2D is inside Step, or while a fixture
  // or body is being destroyed, so they only update bookkeeping; user handlers run later, from
  // Dispatch.
  world.SetContactListener(this);
  world.SetContactFilter(this);
  world.SetDestructionListener(this);
  b2BodyDef def;
  def.type = b2_staticBody;
  // A fixed body that belongs to no component, which is why bodyCount subtracts one.
  ground = world.CreateBody(&def);
  // Bit y of layer_masks[x] says that layers x and y collide. At the start every pair does.
  for (auto& m : layer_masks) m = 0xFFFFFFFFu;
  contacts.Reserve(64);
}

Physics2DWorld::Impl::~Impl() {
  // Components that outlive the world (they should not) must not touch it.
  for (Rigidbody2D* rb : bodies) {
    rb->body_ = nullptr;
    rb->world_ = nullptr;
  }
  for (Collider2D* c : colliders) {
    c->fixtures_.clear();
    c->static_body_ = nullptr;
    c->registered_ = false;
    c->world_ = nullptr;
  }
  for (Joint2D* j : joints) {
    j->joint_ = nullptr;
    j->registered_ = false;
    j->world_ = nullptr;
  }
  // The b2World member is destroyed after this body ends, so the listeners are detached to keep
  // late events away from an Impl that is being torn down.
  world.SetDestructionListener(nullptr);
  world.SetContactListener(nullptr);
}

Physics2DWorld::Physics2DWorld(Engine& engine)
    : engine_(engine), impl_(std::make_unique<Impl>(*this)) {
  // The callback captures this, so the destructor has to remove the hook. With autoSimulation off
  // the hook does nothing and the world moves on only when Simulate is called directly.
  hook_ = engine.AddHook(
      Phase::PhysicsStep,
      [this] {
        if (autoSimulation) Simulate(static_cast<float>(engine_.time().fixedDeltaTime));
      },
      0);
}

Physics2DWorld::~Physics2DWorld() { engine_.RemoveHook(hook_); }

void Physics2DWorld::Simulate(float dt) { impl_->Simulate(dt); }
void Physics2DWorld::SyncTransforms() { impl_->Sync(); }
Vector2 Physics2DWorld::gravity() const { return FromB2(impl_->world.GetGravity()); }
// Box2D does not integrate sleeping bodies, so without the wake-up a resting body would ignore the
// new gravity until something touched it.
void Physics2DWorld::SetGravity(Vector2 g) {
  impl_->world.SetGravity(ToB2(g));
  for (Rigidbody2D* rb : impl_->bodies)
    if (rb->bodyType() == RigidbodyType2D::Dynamic) rb->WakeUp();
}
uint64_t Physics2DWorld::stepCount() const { return impl_->step; }
// Includes the static bodies that BuildCollider makes for colliders without a rigidbody.
int Physics2DWorld::bodyCount() const { return impl_->world.GetBodyCount() - 1; }
int Physics2DWorld::contactPairCount() const { return impl_->contacts.activeCount(); }

// Writes both halves of the matrix, because ShouldCollide reads only the first fixture's row and
// either collider may come first. Ignoring 8 and 9 clears bit 9 in row 8 and bit 8 in row 9.
void Physics2DWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Errorf("Physics2D.IgnoreLayerCollision: layers ", a, " and ", b, " must be in 0..31");
    return;
  }
  auto set = [&](int x, int y) {
    if (ignore)
      impl_->layer_masks[x] &= ~(1u << y);
    else
      impl_->layer_masks[x] |= 1u << y;
  };
  set(a, b);
  set(b, a);
}
bool Physics2DWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return ((impl_->layer_masks[a] >> b) & 1u) == 0;
}
uint32_t Physics2DWorld::GetLayerCollisionMask(int layer) const {
  return layer < 0 || layer > 31 ? 0 : impl_->layer_masks[layer];
}
// Replaces one row and then mirrors it into that layer's column. Setting layer 8 to 1 << 9 leaves
// bit 8 set in row 9 only and clears it in the other rows.
void Physics2DWorld::SetLayerCollisionMask(int layer, uint32_t mask) {
  if (layer < 0 || layer > 31) return;
  impl_->layer_masks[layer] = mask;
  // Keep the matrix symmetric.
  for (int other = 0; other < 32; ++other) {
    if ((mask >> other) & 1u)
      impl_->layer_masks[other] |= 1u << layer;
    else
      impl_->layer_masks[other] &= ~(1u << layer);
  }
}

// ---- Box2D callbacks ----------------------------------------------------------

bool Physics2DWorld::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b) return false;
  int la = a->gameObject().layer(), lb = b->gameObject().layer();
  // A layer outside 0..31 has no row or bit in the matrix, and shifting by it would be undefined,
  // so such objects collide with everything.
  if (la < 0 || la > 31 || lb < 0 || lb > 31) return true;
  return (layer_masks[la] >> lb) & 1u;
}

// Takes the body's linear velocity and leaves out spin. A collider without a live rigidbody counts
// as standing still.
Vector2 Physics2DWorld::Impl::VelocityAt(const Collider2D& c) const {
  if (c.rigidbody_ && c.rigidbody_->body_) return FromB2(c.rigidbody_->body_->GetLinearVelocity());
  return {};
}

// A collider can own several fixtures, so one pair may have several Box2D contacts. The count
// tracks them and only the step from 0 to 1 starts the pair. The relative velocity is taken now
// because the solver will have changed it by the time Dispatch reports the Enter. It follows the
// pair's own a and b, which may differ from the fixture order.
void Physics2DWorld::Impl::BeginContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  Pair& p = contacts.Get(*a, *b);
  if (++p.data.count == 1 && !p.active && !p.began) {
    p.began = true;
    p.data.rel_velocity = VelocityAt(*p.b) - VelocityAt(*p.a);
  }
}

void Physics2DWorld::Impl::EndContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  // Box2D also calls this when a touching fixture is destroyed, so the pair may be gone or dead
  // already. Nothing is reported here: lowering the count is what later lets Dispatch see that the
  // contact ended.
  if (Pair* p = contacts.Find(*a, *b); p && !p->dead && p->data.count > 0) --p->data.count;
}

// Box2D calls this for a joint that dies along with one of its bodies, not for one passed to
// DestroyJoint. The component drops its stale pointer and is queued to be built again.
void Physics2DWorld::Impl::SayGoodbye(b2Joint* joint) {
  auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer);
  if (j && j->joint_ == joint) {
    j->joint_ = nullptr;
    MarkDirty(*j);
  }
}

// The fixture counterpart: reached when a body takes its fixtures with it, not through
// DestroyFixtures.
void Physics2DWorld::Impl::SayGoodbye(b2Fixture* fixture) {
  Collider2D* c = ColliderOf(fixture);
  if (!c) return;
  std::erase(c->fixtures_, fixture);
  MarkDirty(*c);
}

// ---- Registration ---------------------------------------------------------------

void Physics2DWorld::Impl::AddBody(Rigidbody2D& rb) {
  Transform& t = rb.transform();
  Vector3 pos = t.position();
  Quaternion rot = t.rotation();
  b2BodyDef def;
  def.type = rb.type_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
             : rb.type_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                      : b2_staticBody;
  def.position = {pos.x, pos.y};
  def.angle = detail2d::AngleOf(rot);
  def.enabled = rb.simulated_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = world.CreateBody(&def);
  // The synced fields record the pose on which transform and body agree. Filling them here keeps
  // the next PushTransforms from taking the new body for one that was moved.
  rb.synced_position_ = pos;
  rb.synced_rotation_ = rot;
  rb.synced_body_position_ = {pos.x, pos.y};
  rb.synced_body_angle_ = def.angle;
  rb.list_index_ = static_cast<int>(bodies.size());
  bodies.push_back(&rb);
  rb.ApplySettings();
  // Holds the velocity carried over from before this body existed, including what RemoveBody
  // saved. Components keep angular velocity in degrees, Box2D in radians.
  rb.body_->SetLinearVelocity(ToB2(rb.pending_velocity_));
  rb.body_->SetAngularVelocity(rb.pending_angular_velocity_ * kDeg2Rad);
  if (rb.sleep_mode_ == RigidbodySleepMode2D::StartAsleep) rb.body_->SetAwake(false);
  rb.ApplyMass();
  // Joints on this object, or connected to this body, may have had nothing to attach to until now.
  for (Joint2D* j : joints)
    if (&j->gameObject() == &rb.gameObject() || j->connected_.get() == &rb) MarkDirty(*j);
  // Colliders below that belong to this body now.
  for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>(true))
    if (c->registered_ && c->rigidbody_ != &rb) MarkDirty(*c);
}

void Physics2DWorld::Impl::RemoveBody(Rigidbody2D& rb) {
  if (!rb.body_) return;
  // The attached colliders lose their fixtures and are queued; the next rebuild gives them to a
  // body further up the hierarchy or to static bodies of their own.
  std::vector<Collider2D*> attached = rb.colliders_;
  for (Collider2D* c : attached) {
    DestroyFixtures(*c);
    c->rigidbody_ = nullptr;
    MarkDirty(*c);
  }
  rb.colliders_.clear();
  // Must come before DestroyBody: Box2D frees a body's joints with it, and going through
  // DestroyJointsOf clears the pointers and queues the joints first.
  DestroyJointsOf(rb.body_);
  rb.pending_velocity_ = FromB2(rb.body_->GetLinearVelocity());
  rb.pending_angular_velocity_ = rb.body_->GetAngularVelocity() * kRad2Deg;
  world.DestroyBody(rb.body_);
  rb.body_ = nullptr;
  // Constant-time removal: the last body moves into the freed slot and takes over its index. This
  // also holds when rb is itself the last one, because its index is reset to -1 only at the end.
  if (rb.list_index_ >= 0) {
    Rigidbody2D* last = bodies.back();
    bodies[rb.list_index_] = last;
    last->list_index_ = rb.list_index_;
    bodies.pop_back();
    rb.list_index_ = -1;
  }
  // A pending move would otherwise leave a pointer to this body in the list for the next step.
  std::erase(movers, &rb);
}

// Only registers the collider. Its fixtures appear at the next Sync, so several property changes
// before a step cost a single build.
void Physics2DWorld::Impl::AddCollider(Collider2D& c) {
  if (c.registered_) return;
  c.registered_ = true;
  c.list_index_ = static_cast<int>(colliders.size());
  colliders.push_back(&c);
  // Has to follow the registered_ assignment, since MarkDirty ignores unregistered colliders.
  MarkDirty(c);
}

void Physics2DWorld::Impl::RemoveCollider(Collider2D& c) {
  if (!c.registered_) return;
  DestroyFixtures(c);
  DestroyStaticBody(c);
  if (c.rigidbody_) {
    std::erase(c.rigidbody_->colliders_, &c);
    // The body's mass has to be worked out again without the fixtures just destroyed.
    if (c.rigidbody_->body_) c.rigidbody_->ApplyMass();
    c.rigidbody_ = nullptr;
  }
  c.registered_ = false;
  if (c.dirty_) {
    std::erase(dirty_colliders, &c);
    c.dirty_ = false;
  }
  Collider2D* last = colliders.back();
  colliders[c.list_index_] = last;
  last->list_index_ = c.list_index_;
  colliders.pop_back();
  c.list_index_ = -1;
  // Comes last because it can deliver events to user handlers; by then the collider is out of
  // every list.
  KillPairs(c);
}

// The flag mirrors membership in dirty_colliders, so a collider is queued at most once however
// often it is marked.
void Physics2DWorld::Impl::MarkDirty(Collider2D& c) {
  if (c.dirty_ || !c.registered_) return;
  c.dirty_ = true;
  dirty_colliders.push_back(&c);
}

void Physics2DWorld::Impl::AddJoint(Joint2D& j) {
  if (j.registered_) return;
  j.registered_ = true;
  joints.push_back(&j);
  MarkDirty(j);
}

void Physics2DWorld::Impl::RemoveJoint(Joint2D& j) {
  if (!j.registered_) return;
  DestroyJoint(j);
  j.registered_ = false;
  std::erase(joints, &j);
  if (j.dirty_) {
    std::erase(dirty_joints, &j);
    j.dirty_ = false;
  }
}

void Physics2DWorld::Impl::MarkDirty(Joint2D& j) {
  if (j.dirty_ || !j.registered_) return;
  j.dirty_ = true;
  dirty_joints.push_back(&j);
}

void Physics2DWorld::Impl::DestroyJoint(Joint2D& j) {
  if (!j.joint_) return;
  b2Joint* joint = j.joint_;
  // Cleared before the call so that the component never holds a freed joint.
  j.joint_ = nullptr;
  world.DestroyJoint(joint);
}

// Each joint found is queued again, so it can attach to whatever body takes this one's place.
void Physics2DWorld::Impl::DestroyJointsOf(b2Body* body) {
  for (Joint2D* j : joints) {
    if (!j->joint_) continue;
    if (j->joint_->GetBodyA() == body || j->joint_->GetBodyB() == body) {
      DestroyJoint(*j);
      MarkDirty(*j);
    }
  }
}

// ---- Shapes ---------------------------------------------------------------------

Rigidbody2D* Physics2DWorld::Impl::FindBodyFor(const Collider2D& c) const {
  // Starts at the collider's own object and climbs, so the nearest rigidbody wins. One whose body
  // has been removed is passed over and the search goes on.
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (auto& comp : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->body_) return rb;
  return nullptr;
}

// Each fixture knows its body, so this serves colliders on a rigidbody and on a static body alike.
// Contacts that were touching end through EndContact during the calls.
void Physics2DWorld::Impl::DestroyFixtures(Collider2D& c) {
  for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
  c.fixtures_.clear();
}

void Physics2DWorld::Impl::DestroyStaticBody(Collider2D& c) {
  if (!c.static_body_) return;
  b2Body* b = c.static_body_;
  c.static_body_ = nullptr;
  DestroyJointsOf(b);
  world.DestroyBody(b);
}

void Physics2DWorld::Impl::BuildCollider(Collider2D& c) {
  // Every build starts from nothing: the fixtures go, the owning body is looked up again, and new
  // shapes are made in that body's space.
  DestroyFixtures(c);
  Rigidbody2D* rb = FindBodyFor(c);
  // The owner can change when a rigidbody appears or vanishes above, or when the object gets a new
  // parent. The old body must forget the collider and its share of the mass.
  if (c.rigidbody_ != rb) {
    if (c.rigidbody_) {
      std::erase(c.rigidbody_->colliders_, &c);
      if (c.rigidbody_->body_) c.rigidbody_->ApplyMass();
    }
    c.rigidbody_ = rb;
    if (rb) rb->colliders_.push_back(&c);
  }
  Transform& t = c.transform();
  detail2d::ShapeList list;
  Vector3 scale = t.lossyScale();
  list.scale = {scale.x, scale.y};
  c.built_scale_ = scale;
  b2Body* body;
  if (rb) {
    // The collider may have had its own static body until a rigidbody turned up.
    DestroyStaticBody(c);
    body = rb->body_;
    if (&rb->gameObject() != &c.gameObject()) {
      Transform& bt = rb->transform();
      // Inverse-transforming divides by the body's scale, while Box2D bodies are unscaled. A child
      // 3 units from a body scaled by 2 comes out at 1.5 and is multiplied back to 3.
      Vector3 rel = bt.InverseTransformPoint(t.position());
      Vector3 bs = bt.lossyScale();
      rel = Vector3::Scale(rel, bs);  // back to unscaled body units
      float ra = detail2d::AngleOf(t.rotation()) - detail2d::AngleOf(bt.rotation());
      list.translation = {rel.x, rel.y};
      list.angle = ra;
      // PushTransforms compares against this pose to notice that a child has moved relative to its
      // body.
      c.rel_position_ = rel;
      c.rel_angle_ = ra;
    }
  } else {
    Vector3 pos = t.position();
    Quaternion rot = t.rotation();
    // A static body left from an earlier build is moved into place and used again.
    if (!c.static_body_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = {pos.x, pos.y};
      def.angle = detail2d::AngleOf(rot);
      c.static_body_ = world.CreateBody(&def);
    } else {
      c.static_body_->SetTransform({pos.x, pos.y}, detail2d::AngleOf(rot));
    }
    c.synced_position_ = pos;
    c.synced_rotation_ = rot;
    body = c.static_body_;
  }
  c.BuildShapes(list);
  PhysicsMaterial2D mat = c.material();
  b2FixtureDef def;
  def.friction = mat.friction;
  def.restitution = mat.bounciness;
  def.density = 1.f;
  def.isSensor = c.is_trigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  // CreateFixture copies the shape, so the list may be local to this call.
  for (auto& shape : list.shapes) {
    std::visit([&](auto& s) { def.shape = &s; }, shape);
    c.fixtures_.push_back(body->CreateFixture(&def));
  }
  c.built_trigger_ = c.is_trigger_;
  if (rb) {
    rb->ApplyMass();
    // A sleeping body would not react to its changed shape.
    if (rb->type_ != RigidbodyType2D::Static) body->SetAwake(true);
  }
}

// ---- Stepping -----------------------------------------------------------------

void Physics2DWorld::Impl::Sync() {
  // Transforms go first: this step may queue child colliders for a rebuild, and shapes and joints
  // should be built against bodies already in their current pose.
  PushTransforms();
  RebuildDirty();
}

void Physics2DWorld::Impl::RebuildDirty() {
  // Building may mark others dirty (a body appearing): loop until settled.
  for (int guard = 0; guard < 4 && !dirty_colliders.empty(); ++guard) {
    // Swapping the queue out lets MarkDirty append during the builds without disturbing this loop.
    // The flags are cleared before the first build, so a collider marked again lands in the new
    // queue. After four rounds the remainder waits for the next Sync.
    std::vector<Collider2D*> list;
    list.swap(dirty_colliders);
    for (Collider2D* c : list) c->dirty_ = false;
    for (Collider2D* c : list)
      if (c->registered_) BuildCollider(*c);
  }
  // Joints come after the colliders because building a collider can create or destroy the static
  // bodies that joints attach to.
  if (!dirty_joints.empty()) {
    std::vector<Joint2D*> list;
    list.swap(dirty_joints);
    for (Joint2D* j : list) j->dirty_ = false;
    for (Joint2D* j : list)
      if (j->registered_) BuildJoint(*j);
  }
}

// Carries changes made to transforms since the last sync into Box2D. Motion from the physics
// itself is not picked up, because PullTransforms updates the synced fields as it writes.
void Physics2DWorld::Impl::PushTransforms() {
  for (Rigidbody2D* rb : bodies) {
    Transform& t = rb->transform();
    Vector3 pos = t.position();
    Quaternion rot = t.rotation();
    if (pos == rb->synced_position_ && rot == rb->synced_rotation_) continue;
    float angle = detail2d::AngleOf(rot);
    // A teleport: the body jumps to the new pose and keeps its velocity.
    rb->body_->SetTransform({pos.x, pos.y}, angle);
    if (rb->type_ != RigidbodyType2D::Static) rb->body_->SetAwake(true);
    rb->synced_position_ = pos;
    rb->synced_rotation_ = rot;
    rb->synced_body_position_ = {pos.x, pos.y};
    rb->synced_body_angle_ = angle;
  }
  for (Collider2D* c : colliders) {
    // A queued collider is placed afresh by BuildCollider anyway.
    if (c->dirty_) continue;
    Transform& t = c->transform();
    if (c->static_body_) {
      Vector3 pos = t.position();
      Quaternion rot = t.rotation();
      if (pos == c->synced_position_ && rot == c->synced_rotation_) continue;
      c->static_body_->SetTransform({pos.x, pos.y}, detail2d::AngleOf(rot));
      c->synced_position_ = pos;
      c->synced_rotation_ = rot;
    } else if (c->rigidbody_ && &c->rigidbody_->gameObject() != &c->gameObject()) {
      Transform& bt = c->rigidbody_->transform();
      Vector3 rel = Vector3::Scale(bt.InverseTransformPoint(t.position()), bt.lossyScale());
      float ra = detail2d::AngleOf(t.rotation()) - detail2d::AngleOf(bt.rotation());
      // Fixtures are fixed to their body, so a child that moved relative to it needs new ones. The
      // relative pose is recomputed from a moving parent and picks up rounding errors, hence the
      // tolerance: 1e-10 squared is a shift of 1e-5 units.
      if ((rel - c->rel_position_).SqrMagnitude() > 1e-10f || std::fabs(ra - c->rel_angle_) > 1e-6f)
        MarkDirty(*c);
    }
  }
}

// Pushes each dynamic body that touches an effector's area. It runs before the world steps, so the
// touching pairs are those found by the previous step and a body that enters an area is first
// pushed one step later.
void Physics2DWorld::Impl::ApplyEffectors() {
  if (effectors.empty()) return;
  std::vector<Rigidbody2D*> pushed;
  for (AreaEffector2D* e : effectors) {
    GameObject& host = e->gameObject();
    float angle = e->forceAngle;
    // Angles are in degrees; a local angle turns with the host object.
    if (!e->useGlobalAngle) angle += detail2d::AngleOf(e->transform().rotation()) * kRad2Deg;
    Vector2 dir{std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad)};
    // If any collider on the host is flagged for effectors, only flagged ones form the area.
    // Otherwise all its triggers do.
    bool any_flagged = false;
    for (Collider2D* c : host.GetComponents<Collider2D>())
      if (c->usedByEffector()) any_flagged = true;
    // Reset for each effector, so overlapping areas each push a body, while a body with several
    // colliders in one area is pushed once.
    pushed.clear();
    for (Pair& p : contacts.pairs()) {
      if (p.dead || !Touching(p)) continue;
      Collider2D* area = nullptr;
      Collider2D* other = nullptr;
      if (&p.a->gameObject() == &host) {
        area = p.a;
        other = p.b;
      } else if (&p.b->gameObject() == &host) {
        area = p.b;
        other = p.a;
      } else
        continue;
      if (any_flagged ? !area->usedByEffector() : !area->isTrigger()) continue;
      Rigidbody2D* rb = other->rigidbody_;
      if (!rb || !rb->body_ || rb->type_ != RigidbodyType2D::Dynamic) continue;
      if (!LayerMask(e->colliderMask).Contains(other->gameObject().layer())) continue;
      if (std::find(pushed.begin(), pushed.end(), rb) != pushed.end()) continue;
      pushed.push_back(rb);
      float magnitude = e->forceMagnitude;
      if (e->forceVariation != 0) magnitude += Random::Range(-e->forceVariation, e->forceVariation);
      b2Body* b = rb->body_;
      b2Vec2 force = ToB2(dir * magnitude);
      // Scaled by mass, so the slowdown is the same for light and heavy bodies: drag 2, mass 3 and
      // speed 4 give an opposing force of 24, a deceleration of 8.
      if (e->drag > 0) force -= (e->drag * b->GetMass()) * b->GetLinearVelocity();
      b->ApplyForceToCenter(force, true);
      if (e->angularDrag > 0)
        b->ApplyTorque(-e->angularDrag * b->GetInertia() * b->GetAngularVelocity(), true);
    }
  }
}

void Physics2DWorld::Impl::Simulate(float dt) {
  // A contact handler may call Simulate; stepping again from there would change the pairs while
  // they are being walked.
  if (stepping || contacts.dispatching()) {
    Log::Warning("Physics2D.Simulate: ignored while the world is stepping or reporting contacts");
    return;
  }
  // Written as a negation so that NaN is turned away as well as zero and negative steps.
  if (!(dt > 0)) return;
  last_dt = dt;
  Sync();
  ApplyEffectors();
  // Moves requested by MovePosition / MoveRotation, and frozen axes.
  for (Rigidbody2D* rb : movers) {
    b2Body* b = rb->body_;
    if (!b) continue;
    // The velocity used for the move is temporary; the body gets its own back after the step.
    rb->saved_velocity_ = FromB2(b->GetLinearVelocity());
    rb->saved_angular_velocity_ = b->GetAngularVelocity();
    // Picks the velocity that covers the distance in exactly one step, so the body sweeps and
    // pushes others instead of jumping. One unit with dt = 0.02 gives 50 units per second.
    if (rb->move_position_)
      b->SetLinearVelocity(ToB2((rb->move_target_ - FromB2(b->GetPosition())) / dt));
    if (rb->move_rotation_) b->SetAngularVelocity((rb->move_angle_ - b->GetAngle()) / dt);
    b->SetAwake(true);
  }
  for (Rigidbody2D* rb : bodies) {
    // Bit 1 freezes x and bit 2 freezes y; other constraint bits are not handled here.
    int c = static_cast<int>(rb->constraints_) & 3;
    if (!c || rb->type_ != RigidbodyType2D::Dynamic) continue;
    b2Vec2 v = rb->body_->GetLinearVelocity();
    if (c & 1) v.x = 0;
    if (c & 2) v.y = 0;
    rb->body_->SetLinearVelocity(v);
    rb->frozen_position_ = FromB2(rb->body_->GetPosition());
  }
  stepping = true;
  // Eight velocity iterations and three position iterations. The flag around the call makes a
  // nested Simulate return early.
  world.Step(dt, 8, 3);
  stepping = false;
  ++step;
  for (Rigidbody2D* rb : movers) {
    b2Body* b = rb->body_;
    if (!b) continue;
    // Box2D limits how far a body travels in one step and contacts can hold it back, so the
    // requested pose is set outright.
    b2Vec2 pos = rb->move_position_ ? ToB2(rb->move_target_) : b->GetPosition();
    float angle = rb->move_rotation_ ? rb->move_angle_ : b->GetAngle();
    b->SetTransform(pos, angle);
    b->SetLinearVelocity(ToB2(rb->saved_velocity_));
    b->SetAngularVelocity(rb->saved_angular_velocity_);
    // A request lasts for one step; continued motion needs a new one each time.
    rb->move_position_ = rb->move_rotation_ = false;
  }
  movers.clear();
  for (Rigidbody2D* rb : bodies) {
    int c = static_cast<int>(rb->constraints_) & 3;
    if (!c || rb->type_ != RigidbodyType2D::Dynamic) continue;
    b2Vec2 v = rb->body_->GetLinearVelocity();
    b2Vec2 p = rb->body_->GetPosition();
    // The solver can push a body along a frozen axis when it resolves contacts, so the velocity is
    // zeroed again and the coordinate goes back to its value from before the step.
    if (c & 1) {
      v.x = 0;
      p.x = rb->frozen_position_.x;
    }
    if (c & 2) {
      v.y = 0;
      p.y = rb->frozen_position_.y;
    }
    rb->body_->SetLinearVelocity(v);
    if (p != rb->body_->GetPosition()) rb->body_->SetTransform(p, rb->body_->GetAngle());
  }
  // The order from here matters. Overlaps are tested at final positions and stamped with the new
  // step number, transforms are written before any handler can read them, and Dispatch comes last
  // because handlers may change the scene.
  OverlapPass();
  PullTransforms();
  BreakJoints();
  Dispatch();
}

void Physics2DWorld::Impl::PullTransforms() {
  for (Rigidbody2D* rb : bodies) {
    b2Body* b = rb->body_;
    if (rb->type_ == RigidbodyType2D::Static) continue;
    const b2Vec2& p = b->GetPosition();
    float angle = b->GetAngle();
    // Bodies that did not move, such as sleeping ones, cause no transform writes.
    if (p.x == rb->synced_body_position_.x && p.y == rb->synced_body_position_.y &&
        angle == rb->synced_body_angle_)
      continue;
    Transform& t = rb->transform();
    // Box2D has no depth, so z comes from the last sync.
    t.SetPosition({p.x, p.y, rb->synced_position_.z});
    if (angle != rb->synced_body_angle_)
      t.SetRotation(detail2d::WithAngle(rb->synced_rotation_, angle));
    // Reads back what the transform really holds. Under a parent the stored value can differ
    // slightly from the one written, and PushTransforms compares exactly, so keeping p would look
    // like a move by the user.
    rb->synced_position_ = t.position();
    rb->synced_rotation_ = t.rotation();
    rb->synced_body_position_ = {p.x, p.y};
    rb->synced_body_angle_ = angle;
  }
}

// An infinite breakForce means the joint cannot break. Box2D turns the solver's impulse into a
// force with the inverse step: an impulse of 2 over 0.02 s is a force of 100.
void Physics2DWorld::Impl::BreakJoints() {
  if (joints.empty() || last_dt <= 0) return;
  float inv_dt = 1.f / last_dt;
  for (Joint2D* j : joints) {
    if (!j->joint_ || !std::isfinite(j->breakForce)) continue;
    // The loop relies on Destroy being deferred, since RemoveJoint erases from the list being
    // walked.
    if (j->joint_->GetReactionForce(inv_dt).Length() > j->breakForce) Object::Destroy(j);
  }
}

// Box2D makes no contacts between two bodies that are not dynamic: this pass
// tests those pairs itself where a body asks for them, and for triggers.
void Physics2DWorld::Impl::OverlapPass() {
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*>* out;
    bool ReportFixture(b2Fixture* f) override {
      out->push_back(f);
      // True asks for further fixtures; false would end the query at the first.
      return true;
    }
  };
  // Kept between calls to reuse its storage, and cleared for each fixture.
  static thread_local std::vector<b2Fixture*> found;
  Query q;
  q.out = &found;
  for (Rigidbody2D* rb : bodies) {
    // Dynamic bodies get their contacts through BeginContact. Colliders without a rigidbody do not
    // lead this loop but can still be found by the query.
    if (rb->type_ == RigidbodyType2D::Dynamic || !rb->simulated_ || !rb->body_) continue;
    for (Collider2D* c : rb->colliders_) {
      for (b2Fixture* f : c->fixtures_) {
        found.clear();
        world.QueryAABB(&q, f->GetAABB(0));
        for (b2Fixture* g : found) {
          Collider2D* d = ColliderOf(g);
          if (!d || d == c || g->GetBody() == f->GetBody()) continue;
          if (g->GetBody()->GetType() == b2_dynamicBody || !g->GetBody()->IsEnabled()) continue;
          // Two solid colliders count only if either body asks for full kinematic contacts; with a
          // trigger on either side the pair counts regardless.
          bool full = rb->full_kinematic_contacts_ ||
                      (d->rigidbody_ && d->rigidbody_->full_kinematic_contacts_);
          if (!full && !c->is_trigger_ && !d->is_trigger_) continue;
          if (!ShouldCollide(f, g)) continue;
          // When both bodies are visited, or a collider has several fixtures, the same pair turns
          // up again; the step stamp keeps it from being handled twice.
          Pair* existing = contacts.Find(*c, *d);
          if (existing && !existing->dead && existing->data.overlap_step == step)
            continue;  // seen from the other side
          // The query compares only bounding boxes, so the real shapes still have to be tested.
          if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(),
                             g->GetBody()->GetTransform()))
            continue;
          Pair& p = contacts.Get(*c, *d);
          p.data.from_overlap = true;
          p.data.overlap_step = step;
          // The same start rule as in BeginContact, so both sources lead to a single Enter.
          if (!p.active && !p.began) {
            p.began = true;
            p.data.rel_velocity = VelocityAt(*p.b) - VelocityAt(*p.a);
          }
        }
      }
    }
  }
}

// ---- Dispatch -------------------------------------------------------------------

bool Physics2DWorld::Impl::HasHandlers(Collider2D& c) {
  GameObject& go = c.gameObject();
  GameObject* body_go =
      c.rigidbody_ && &c.rigidbody_->gameObject() != &go ? &c.rigidbody_->gameObject() : nullptr;
  // Scanning components with dynamic_cast for each event would be slow, so the answer is cached
  // under a key of component counts and last components. The body's count sits above the low 16
  // bits: 3 here and 2 on the body give 3 + 2 · 65536 = 131075.
  size_t size = go.components().size() + (body_go ? body_go->components().size() << 16 : 0);
  // The list cannot be empty, as it holds the collider itself.
  const void* back = go.components().back().get();
  const void* body_back = body_go ? body_go->components().back().get() : nullptr;
  if (size == c.handler_key_size_ && back == c.handler_key_back_ &&
      body_back == c.handler_key_body_)
    return c.has_handlers_;
  bool has = false;
  for (auto& comp : go.components())
    if (dynamic_cast<Contact2DHandler*>(comp.get())) has = true;
  if (body_go)
    for (auto& comp : body_go->components())
      if (dynamic_cast<Contact2DHandler*>(comp.get())) has = true;
  c.handler_key_size_ = size;
  c.handler_key_back_ = back;
  c.handler_key_body_ = body_back;
  c.has_handlers_ = has;
  return has;
}

void Physics2DWorld::Impl::Dispatch() {
  // The tracker decides between Enter, Stay and Exit for each pair, using Touching for the current
  // state and Deliver to send the event.
  contacts.Dispatch([this](const Pair& p) { return Touching(p); },
                    [this](Pair& p, ContactKind kind) { Deliver(p, kind); });
}

void Physics2DWorld::Impl::KillPairs(Collider2D& c) {
  contacts.Kill(c, [this](Pair& p, ContactKind kind) { Deliver(p, kind); });
}

void Physics2DWorld::Impl::Deliver(Pair& p, ContactKind kind) {
  // Read before any handler runs, so both sides get the same kind of event even if the first one
  // changes the pair.
  bool trigger = p.trigger;
  contacts.DeliverBoth(
      p, kind, [this](Collider2D& c) { return HasHandlers(c); },
      [&](Pair& q, Collider2D& self, Collider2D& other) {
        DeliverSide(q, self, other, kind, trigger);
      });
}

// Collects contact points as seen by self. Pairs counted by BeginContact have manifolds in Box2D;
// pairs found only by the overlap pass have none, so theirs are computed on the spot and carry no
// impulse.
void Physics2DWorld::Impl::FillContacts(const Pair& p, Collider2D& self, Collision2D& out) const {
  Collider2D& other = p.a == &self ? *p.b : *p.a;
  b2Body* body = self.rigidbody_ ? self.rigidbody_->body_ : self.static_body_;
  if (!body) return;
  if (p.data.count > 0) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
      b2Contact* k = e->contact;
      // The contact list also holds pairs whose bounding boxes merely overlap.
      if (!k->IsTouching()) continue;
      Collider2D* ca = ColliderOf(k->GetFixtureA());
      Collider2D* cb = ColliderOf(k->GetFixtureB());
      bool self_is_a;
      if (ca == &self && cb == &other)
        self_is_a = true;
      else if (cb == &self && ca == &other)
        self_is_a = false;
      else
        continue;
      b2WorldManifold wm;
      k->GetWorldManifold(&wm);
      const b2Manifold* m = k->GetManifold();
      for (int i = 0; i < m->pointCount; ++i) {
        ContactPoint2D cp;
        cp.point = FromB2(wm.points[i]);
        // Box2D's normal runs from A to B, while the reported one points from the other collider
        // towards self. For a ball that is A, resting on the ground as B, the downward normal is
        // flipped to point up.
        cp.normal = self_is_a ? -FromB2(wm.normal) : FromB2(wm.normal);
        cp.separation = wm.separations[i];
        cp.normalImpulse = m->points[i].normalImpulse;
        out.AddContact(cp);
      }
    }
    return;
  }
  // Pairs from the overlap pass: collide the shapes here.
  for (b2Fixture* fs : self.fixtures_) {
    for (b2Fixture* fo : other.fixtures_) {
      b2Manifold m;
      m.pointCount = 0;
      const b2Transform& xs = fs->GetBody()->GetTransform();
      const b2Transform& xo = fo->GetBody()->GetTransform();
      b2Shape::Type ts = fs->GetType(), to = fo->GetType();
      // Collide with the "lower" shape first; Box2D's routines want a fixed order.
      bool swapped = false;
      const b2Shape* sa = fs->GetShape();
      const b2Shape* sb = fo->GetShape();
      b2Transform xa = xs, xb = xo;
      auto rank = [](b2Shape::Type t) {
        return t == b2Shape::e_edge ? 0 : t == b2Shape::e_polygon ? 1 : 2;
      };
      // After the swap the first shape has the lower rank. With a circle as self and a polygon as
      // other, the polygon goes first and the normal already points at self, so it is not negated
      // below.
      if (rank(ts) > rank(to)) {
        std::swap(sa, sb);
        std::swap(xa, xb);
        swapped = true;
      }
      b2Shape::Type ta = sa->GetType(), tb = sb->GetType();
      if (ta == b2Shape::e_circle && tb == b2Shape::e_circle)
        b2CollideCircles(&m, static_cast<const b2CircleShape*>(sa), xa,
                         static_cast<const b2CircleShape*>(sb), xb);
      else if (ta == b2Shape::e_polygon && tb == b2Shape::e_circle)
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(sa), xa,
                                  static_cast<const b2CircleShape*>(sb), xb);
      else if (ta == b2Shape::e_polygon && tb == b2Shape::e_polygon)
        b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(sa), xa,
                          static_cast<const b2PolygonShape*>(sb), xb);
      else if (ta == b2Shape::e_edge && tb == b2Shape::e_circle)
        b2CollideEdgeAndCircle(&m, static_cast<const b2EdgeShape*>(sa), xa,
                               static_cast<const b2CircleShape*>(sb), xb);
      else if (ta == b2Shape::e_edge && tb == b2Shape::e_polygon)
        b2CollideEdgeAndPolygon(&m, static_cast<const b2EdgeShape*>(sa), xa,
                                static_cast<const b2PolygonShape*>(sb), xb);
      // Also covers two edges, for which no routine is called and the count stays zero.
      if (m.pointCount == 0) continue;
      b2WorldManifold wm;
      wm.Initialize(&m, xa, sa->m_radius, xb, sb->m_radius);
      // wm.normal points from the first shape to the second.
      bool self_first = !swapped;
      for (int i = 0; i < m.pointCount; ++i) {
        ContactPoint2D cp;
        cp.point = FromB2(wm.points[i]);
        cp.normal = self_first ? -FromB2(wm.normal) : FromB2(wm.normal);
        cp.separation = wm.separations[i];
        out.AddContact(cp);
      }
    }
  }
}

void Physics2DWorld::Impl::DeliverSide(Pair& p, Collider2D& self, Collider2D& other,
                                       ContactKind kind, bool trigger) {
  // Hooks go to the collider's own object and, when the rigidbody sits on another object, to that
  // one too.
  GameObject* receivers[2] = {&self.gameObject(), nullptr};
  if (self.rigidbody_ && &self.rigidbody_->gameObject() != receivers[0])
    receivers[1] = &self.rigidbody_->gameObject();
  Collision2D collision;
  if (!trigger) {
    collision.collider = &other;
    collision.otherCollider = &self;
    collision.rigidbody = other.rigidbody_;
    collision.otherRigidbody = self.rigidbody_;
    // The reported object is the one that carries the rigidbody, if there is one, and not the
    // child holding the collider.
    collision.gameObject = other.rigidbody_ ? &other.rigidbody_->gameObject() : &other.gameObject();
    collision.transform = &collision.gameObject->transform();
    if (kind == ContactKind::Enter) {
      // Each side expects the other's velocity minus its own. If a falls at -5 onto a still b, the
      // stored value is +5: a receives +5 and b receives -5.
      Vector2 rel = p.data.rel_velocity;  // b's velocity minus a's
      collision.relativeVelocity = p.a == &self ? rel : -rel;
    } else {
      // Stay and Exit have no stored impact velocity, so the current velocities are used.
      collision.relativeVelocity = VelocityAt(other) - VelocityAt(self);
    }
    // By the time of an Exit the shapes are apart and there are no points to report.
    if (kind != ContactKind::Exit) FillContacts(p, self, collision);
  }
  contacts.CallHandlers<Contact2DHandler>(receivers, p.key, self, other, kind,
                                          [&](Contact2DHandler& h) {
                                            if (trigger) {
                                              switch (kind) {
                                                case ContactKind::Enter:
                                                  h.OnTriggerEnter2D(other);
                                                  break;
                                                case ContactKind::Stay:
                                                  h.OnTriggerStay2D(other);
                                                  break;
                                                case ContactKind::Exit:
                                                  h.OnTriggerExit2D(other);
                                                  break;
                                              }
                                            } else {
                                              switch (kind) {
                                                case ContactKind::Enter:
                                                  h.OnCollisionEnter2D(collision);
                                                  break;
                                                case ContactKind::Stay:
                                                  h.OnCollisionStay2D(collision);
                                                  break;
                                                case ContactKind::Exit:
                                                  h.OnCollisionExit2D(collision);
                                                  break;
                                              }
                                            }
                                          });
}

}  // namespace engine
