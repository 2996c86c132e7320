// The 3D world over Bullet: stepping, transform sync, contact tracking and
// dispatch, rays, and the bodies and colliders.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <unordered_map>

#include "engine/core/contact_tracker.h"
#include "engine/log/log.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody.h"

namespace engine {

namespace {

// These tags go into Bullet's user index and tell whether the user pointer is a Rigidbody or a
// Collider. The casts in LayerOf and ColliderOf depend on them.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;
constexpr float kTouching = 0.005f;  // contact points closer than this count as touching
// Length used for an infinite ray, because Bullet needs a finite end point.
constexpr float kMaxRay = 100000.f;

btVector3 B(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 V(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
btQuaternion B(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion Q(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
          static_cast<float>(q.w())};
}
btTransform Pose(Vector3 p, Quaternion q) { return btTransform(B(q.Normalized()), B(p)); }

// Source of collider ids. They rise in order of construction and settle ties when ray hits are
// sorted.
std::atomic<uint32_t> g_next_id{1};

}  // namespace

// Keeps Bullet and the scene in step. A simulation step copies moved Transforms in, rebuilds
// changed shapes, runs Bullet, copies poses back out, collects the touching pairs and finally
// calls the handlers. Colliders are built lazily: adding or changing one puts it in the dirty
// list, and Sync does the work. The body and collider lists don't own the components, which take
// themselves out when disabled or destroyed.
struct PhysicsWorld::Impl : public btOverlapFilterCallback {
  explicit Impl(PhysicsWorld& o)
      : owner(o), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity({0, -9.81f, 0});
    world.getPairCache()->setOverlapFilterCallback(this);
    for (auto& m : layer_masks) m = 0xFFFFFFFFu;
  }
  // Components can outlive the world. Clearing their pointers here makes their later destructors
  // and OnDisable calls skip the world instead of reaching into freed memory. A compound does not
  // own its child shapes, so those are freed in the collider loop.
  ~Impl() override {
    for (Rigidbody* rb : bodies) {
      if (rb->body_) world.removeRigidBody(rb->body_);
      delete rb->body_;
      delete rb->compound_;
      rb->body_ = nullptr;
      rb->compound_ = nullptr;
      rb->world_ = nullptr;
    }
    for (Collider* c : colliders) {
      if (c->object_) world.removeCollisionObject(c->object_);
      delete c->object_;
      delete c->shape_;
      c->object_ = nullptr;
      c->shape_ = nullptr;
      c->registered_ = false;
      c->world_ = nullptr;
    }
  }

  // Installing a filter callback replaces Bullet's own group and mask test, so that test is
  // repeated first. Then the layer matrix decides. Reading one row is enough because
  // IgnoreLayerCollision writes both directions. Layers outside 0..31 have no row and collide with
  // everything the groups allow.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    int la = LayerOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    int lb = LayerOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (la < 0 || lb < 0 || la > 31 || lb > 31) return true;
    return (layer_masks[la] >> lb) & 1u;
  }
  static int LayerOf(const btCollisionObject* o) {
    if (!o) return -1;
    // A body answers with the layer of the Rigidbody's object, so solid child colliders in its
    // compound share that layer here. Ray queries use the collider's own layer instead.
    if (o->getUserIndex() == kBodyTag)
      return static_cast<Rigidbody*>(o->getUserPointer())->gameObject().layer();
    if (o->getUserIndex() == kColliderTag)
      return static_cast<Collider*>(o->getUserPointer())->gameObject().layer();
    return -1;
  }
  // Maps a Bullet object and child index back to a collider, which works because colliders_ has
  // the same order as the compound's children. With three colliders, child 2 gives the third,
  // while -1 or 7 falls back to the first. A body without colliders gives null.
  static Collider* ColliderOf(const btCollisionObject* o, int child) {
    if (o->getUserIndex() == kColliderTag) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyTag) {
      auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
      if (rb->colliders_.empty()) return nullptr;
      if (child < 0 || child >= static_cast<int>(rb->colliders_.size())) child = 0;
      return rb->colliders_[child];
    }
    return nullptr;
  }

  // ---- Bodies -------------------------------------------------------------------

  void AddBody(Rigidbody& rb) {
    Transform& t = rb.transform();
    rb.compound_ = new btCompoundShape();
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, rb.compound_);
    rb.body_ = new btRigidBody(info);
    rb.body_->setUserIndex(kBodyTag);
    rb.body_->setUserPointer(&rb);
    rb.body_->setWorldTransform(Pose(t.position(), t.rotation()));
    rb.synced_position_ = t.position();
    rb.synced_rotation_ = t.rotation();
    bodies.push_back(&rb);
    ApplyBodySettings(rb, false);
    // Restores the velocity set before enabling, or the one saved when the body was last removed.
    rb.body_->setLinearVelocity(B(rb.pending_velocity_));
    rb.body_->setAngularVelocity(B(rb.pending_angular_));
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true))
      if (c->registered_) MarkDirty(*c);
  }

  // Detaches the colliders before the body goes away. They stay registered and are queued, so the
  // next rebuild gives them to a body further up or makes them static.
  void RemoveBody(Rigidbody& rb) {
    if (!rb.body_) return;
    for (Collider* c : std::vector<Collider*>(rb.colliders_)) {
      c->child_index_ = -1;
      MarkDirty(*c);
    }
    // Catches the trigger and mesh colliders too: they refer to the body without being in its
    // compound. A pointer left here would dangle.
    for (Collider* c : colliders)
      if (c->rigidbody_ == &rb) {
        c->rigidbody_ = nullptr;
        MarkDirty(*c);
      }
    rb.colliders_.clear();
    // Saved while the Bullet body still exists, so that disabling and enabling again keeps the
    // motion.
    rb.pending_velocity_ = V(rb.body_->getLinearVelocity());
    rb.pending_angular_ = V(rb.body_->getAngularVelocity());
    world.removeRigidBody(rb.body_);
    delete rb.body_;
    delete rb.compound_;
    rb.body_ = nullptr;
    rb.compound_ = nullptr;
    std::erase(bodies, &rb);
  }

  // Re-adds the body with its current shape, mass and flags.
  void ApplyBodySettings(Rigidbody& rb, bool in_world = true) {
    btRigidBody* b = rb.body_;
    if (!b) return;
    if (in_world) world.removeRigidBody(b);
    int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (rb.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!rb.detect_collisions_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b->setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    // Bullet treats zero mass as immovable. That suits a kinematic body, but a dynamic one is kept
    // at 0.0001 or more so that setting its mass to 0 doesn't freeze it.
    float mass = rb.kinematic_ ? 0.f : std::max(rb.mass_, 1e-4f);
    if (mass > 0) {
      if (rb.compound_->getNumChildShapes() > 0)
        rb.compound_->calculateLocalInertia(mass, inertia);
      else
        inertia = btVector3(mass, mass, mass) * 0.4f;
    }
    b->setMassProps(mass, inertia);
    b->updateInertiaTensor();
    int c = static_cast<int>(rb.constraints_);
    // A factor of 0 cancels motion on that axis. FreezePositionY is 4, giving linear factors (1,
    // 0, 1); FreezeRotation is 112, giving angular factors (0, 0, 0).
    b->setLinearFactor({c & 2 ? 0.f : 1.f, c & 4 ? 0.f : 1.f, c & 8 ? 0.f : 1.f});
    b->setAngularFactor({c & 16 ? 0.f : 1.f, c & 32 ? 0.f : 1.f, c & 64 ? 0.f : 1.f});
    // Bullet's damping ends at 1, where the velocity is gone after one step. Larger drag is cut to
    // that here, though the getter still returns what was set.
    b->setDamping(std::min(rb.drag_, 1.f), std::min(rb.angular_drag_, 1.f));
    // A kinematic body must not fall asleep, since code can move it at a moment's notice. On the
    // way back to dynamic the state has to be forced, because Bullet's normal setter refuses to
    // leave DISABLE_DEACTIVATION.
    if (rb.kinematic_)
      b->setActivationState(DISABLE_DEACTIVATION);
    else if (b->getActivationState() == DISABLE_DEACTIVATION)
      b->forceActivationState(ACTIVE_TAG);
    // Kinematic bodies sit in the static group and mask it out, so they form no pairs with static
    // colliders or with one another, but still meet dynamic bodies and triggers.
    int group = rb.kinematic_ ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter;
    int mask = rb.kinematic_ ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter
                             : btBroadphaseProxy::AllFilter;
    // A zero mask keeps the body out of all pairs. Rays still find it, because the ray callback
    // accepts every object.
    if (!rb.detect_collisions_) mask = 0;
    world.addRigidBody(b, group, mask);
    // Has to follow addRigidBody, which can itself assign the world's gravity to the body. The
    // flag keeps later changes of world gravity from reaching a body that has gravity turned off.
    if (rb.use_gravity_) {
      b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      b->setGravity(world.getGravity());
    } else {
      b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      b->setGravity({0, 0, 0});
    }
    b->activate(true);
  }

  // Builds a new compound from colliders_ and swaps it in. The child indices are renumbered to
  // match the new order, since contacts, rays and bounds look colliders up by them.
  void RebuildCompound(Rigidbody& rb) {
    rb.shape_dirty_ = false;
    if (!rb.body_) return;
    auto* fresh = new btCompoundShape();
    for (size_t i = 0; i < rb.colliders_.size(); ++i) {
      Collider* c = rb.colliders_[i];
      c->child_index_ = static_cast<int>(i);
      fresh->addChildShape(ChildPose(*c, rb), c->shape_);
    }
    // The body leaves the world before its shape changes, which also drops the contacts cached for
    // the old shape. The old compound is freed once the body points to the new one, and compound_
    // is set before the settings are applied because the inertia is computed from it.
    world.removeRigidBody(rb.body_);
    rb.body_->setCollisionShape(fresh);
    delete rb.compound_;
    rb.compound_ = fresh;
    ApplyBodySettings(rb, false);
  }

  // Gives the collider's pose in the body's frame and remembers it, so that PushTransforms can
  // tell when a child has moved relative to its body. With the body unrotated at (1, 0, 0) and the
  // child at (1, 1.2, 0), the relative position is (0, 1.2, 0). The centre offset comes last
  // because it is in the collider's own axes.
  btTransform ChildPose(Collider& c, Rigidbody& rb) {
    Transform& bt = rb.transform();
    Transform& t = c.transform();
    Quaternion inv = bt.rotation().Inverse();
    Vector3 rel = inv * (t.position() - bt.position());
    Quaternion rr = (inv * t.rotation()).Normalized();
    c.rel_position_ = rel;
    c.rel_rotation_ = rr;
    return Pose(rel, rr) * btTransform(btQuaternion::getIdentity(), B(offset_of[&c]));
  }

  // ---- Colliders --------------------------------------------------------------

  void AddCollider(Collider& c) {
    if (c.registered_) return;
    c.registered_ = true;
    colliders.push_back(&c);
    MarkDirty(c);
  }

  // Undoes the Bullet side first, then takes the collider out of the lists. Leaving it in dirty
  // would let a later rebuild touch a destroyed object. Ending its contacts comes last, so
  // handlers run when it is already out of the world.
  void RemoveCollider(Collider& c) {
    if (!c.registered_) return;
    Unbuild(c);
    c.registered_ = false;
    if (c.dirty_) {
      std::erase(dirty, &c);
      c.dirty_ = false;
    }
    std::erase(colliders, &c);
    c.rigidbody_ = nullptr;
    KillPairs(c);
  }

  // The flag keeps a collider from being queued twice, so several setters in a row cost one
  // rebuild.
  void MarkDirty(Collider& c) {
    if (c.dirty_ || !c.registered_) return;
    c.dirty_ = true;
    dirty.push_back(&c);
  }

  // Frees what Build made, users before the things they use: the collision object goes before its
  // shape, and a compound is rebuilt without this child before the shape is deleted. Calling it on
  // a collider that was not built is harmless.
  void Unbuild(Collider& c) {
    if (c.object_) {
      world.removeCollisionObject(c.object_);
      delete c.object_;
      c.object_ = nullptr;
    }
    if (c.rigidbody_ && std::erase(c.rigidbody_->colliders_, &c) > 0)
      RebuildCompound(*c.rigidbody_);
    c.child_index_ = -1;
    delete c.shape_;
    c.shape_ = nullptr;
    offset_of.erase(&c);
  }

  // Walks from the collider's object up to the root and takes the nearest Rigidbody that has a
  // Bullet body. A disabled one has none and is passed over, so the collider can attach to a body
  // higher up.
  Rigidbody* FindBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
      for (auto& comp : t->gameObject().components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->body_) return rb;
    return nullptr;
  }

  // Makes the shape anew and chooses how it enters the world: as a child of a body's compound, or
  // as a collision object of its own. The body is stored in both cases, so reports can reach it.
  void Build(Collider& c) {
    Unbuild(c);
    Rigidbody* rb = FindBody(c);
    c.rigidbody_ = rb;
    Transform& t = c.transform();
    Vector3 scale = t.lossyScale();
    // Recorded before the early return below; otherwise a collider without a shape would look
    // rescaled and be queued again on each sync.
    c.built_scale_ = scale;
    Vector3 offset;
    c.shape_ = c.MakeShape(scale, offset);
    // A mesh without usable triangles ends here: registered, but with nothing to hit until it is
    // queued again.
    if (!c.shape_) return;
    offset_of[&c] = offset;
    // Response flags belong to a whole Bullet object, so a trigger inside the compound could not
    // be non-solid by itself, and Bullet's triangle mesh shape is not meant for dynamic bodies.
    // Both get their own object, which PushTransforms moves along with the Transform.
    if (rb && !c.is_trigger_ && !dynamic_cast<MeshCollider*>(&c)) {
      rb->colliders_.push_back(&c);
      // Left for the end of RebuildDirty, so that a body gaining several colliders attaches the
      // new ones together.
      rb->shape_dirty_ = true;
      return;
    }
    auto* o = new btCollisionObject();
    o->setCollisionShape(c.shape_);
    o->setUserIndex(kColliderTag);
    o->setUserPointer(&c);
    o->setWorldTransform(Pose(t.position(), t.rotation()) *
                         btTransform(btQuaternion::getIdentity(), B(offset)));
    c.synced_position_ = t.position();
    c.synced_rotation_ = t.rotation();
    if (c.is_trigger_) {
      // Bullet reports contacts for a trigger but applies no push. It is also kept awake, because
      // Bullet skips a pair when both sides are inactive, and a sleeping body inside a trigger
      // would then stop being tested.
      o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
      o->setActivationState(DISABLE_DEACTIVATION);
      world.addCollisionObject(o, btBroadphaseProxy::SensorTrigger,
                               btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger);
    } else {
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      world.addCollisionObject(o, btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    c.object_ = o;
  }

  // Swapping the list out and clearing the flags first lets a collider be queued again while
  // others are being built. The limit of four rounds stops an endless loop; what remains waits for
  // the next call. Compounds come last, once their collider lists are complete.
  void RebuildDirty() {
    for (int guard = 0; guard < 4 && !dirty.empty(); ++guard) {
      std::vector<Collider*> list;
      list.swap(dirty);
      for (Collider* c : list) c->dirty_ = false;
      for (Collider* c : list)
        if (c->registered_) Build(*c);
    }
    for (Rigidbody* rb : bodies)
      if (rb->shape_dirty_) RebuildCompound(*rb);
  }

  // ---- Stepping ------------------------------------------------------------------

  void PushTransforms() {
    for (Rigidbody* rb : bodies) {
      Transform& t = rb->transform();
      Vector3 p = t.position();
      Quaternion q = t.rotation();
      if (rb->move_position_) p = rb->move_target_;
      if (rb->move_rotation_) q = rb->move_rotation_target_;
      if (rb->move_position_ || rb->move_rotation_) {
        t.SetPosition(p);
        t.SetRotation(q);
        rb->move_position_ = rb->move_rotation_ = false;
        // Read back because the Transform may return a slightly different value after conversion
        // through its parents, and the comparison below is exact.
        p = t.position();
        q = t.rotation();
      }
      if (p == rb->synced_position_ && q == rb->synced_rotation_) continue;
      rb->body_->setWorldTransform(Pose(p, q));
      // Setting the interpolation pose as well makes this a placement rather than a journey from
      // the old pose.
      rb->body_->setInterpolationWorldTransform(rb->body_->getWorldTransform());
      rb->body_->activate(true);
      rb->synced_position_ = p;
      rb->synced_rotation_ = q;
    }
    for (Collider* c : colliders) {
      // A queued collider gets its pose when it is built, so there is nothing to update yet.
      if (c->dirty_) continue;
      Transform& t = c->transform();
      // A new scale rebuilds the shape, whether or not the object moved.
      if (t.lossyScale() != c->built_scale_) {
        MarkDirty(*c);
        continue;
      }
      if (c->object_) {
        Vector3 p = t.position();
        Quaternion q = t.rotation();
        if (p == c->synced_position_ && q == c->synced_rotation_) continue;
        c->object_->setWorldTransform(Pose(p, q) *
                                      btTransform(btQuaternion::getIdentity(), B(offset_of[c])));
        c->synced_position_ = p;
        // A solid child on another object than the body can be moved relative to it, which changes
        // the compound. The comparison has a tolerance of about 0.00001 units, as the squared
        // limit is 1e-10; without it, rounding in a moving hierarchy would cause needless
        // rebuilds.
        c->synced_rotation_ = q;
      } else if (c->child_index_ >= 0 && c->rigidbody_ &&
                 &c->rigidbody_->gameObject() != &c->gameObject()) {
        Transform& bt = c->rigidbody_->transform();
        Quaternion inv = bt.rotation().Inverse();
        Vector3 rel = inv * (t.position() - bt.position());
        if ((rel - c->rel_position_).SqrMagnitude() > 1e-10f ||
            Quaternion::Angle(inv * t.rotation(), c->rel_rotation_) > 1e-3f)
          c->rigidbody_->shape_dirty_ = true;
      }
    }
  }

  // The order matters: pushing the transforms is what discovers new scales and moved children, and
  // the rebuild then handles them in the same call.
  void Sync() {
    PushTransforms();
    RebuildDirty();
  }

  // Copies poses from Bullet to the Transforms. Kinematic bodies are left out because their
  // Transform is the source, and sleeping ones because they have not moved.
  void PullTransforms() {
    for (Rigidbody* rb : bodies) {
      if (rb->kinematic_ || !rb->body_->isActive()) continue;
      const btTransform& x = rb->body_->getWorldTransform();
      Vector3 p = V(x.getOrigin());
      Quaternion q = Q(x.getRotation());
      Transform& t = rb->transform();
      t.SetPosition(p);
      t.SetRotation(q);
      // Stores what the Transform returns, not p and q, so that rounding does not look like a move
      // by game code at the next push.
      rb->synced_position_ = t.position();
      rb->synced_rotation_ = t.rotation();
    }
  }

  // Runs one complete step. A call from inside a contact handler is refused with a warning, since
  // it would change the contact list while it is being walked.
  void Simulate(float dt) {
    if (stepping || contacts.dispatching()) {
      Log::Warning("Physics.Simulate: ignored while the world is stepping or reporting contacts");
      return;
    }
    // Written as a negation so that NaN is rejected along with zero and negative times.
    if (!(dt > 0)) return;
    Sync();
    // The solver removes the approach speed on impact, so it is saved now for the relative
    // velocity of Enter reports.
    for (Rigidbody* rb : bodies) rb->pre_step_velocity_ = V(rb->body_->getLinearVelocity());
    stepping = true;
    // With zero substeps Bullet takes a single step of exactly dt, instead of saving up time and
    // interpolating.
    world.stepSimulation(dt, 0, dt);
    stepping = false;
    // Raised before the pairs are gathered, so this step's number is at least 1 and cannot match
    // the stamp 0 of a new pair.
    ++step;
    // Done before the handlers run, so they see objects where this step left them.
    PullTransforms();
    GatherPairs();
    Dispatch();
  }

  // ---- Contacts ------------------------------------------------------------------

  struct PairData {
    uint64_t stamp = 0;  // the step it last touched
    int count = 0;
    ContactPoint points[4];  // normals point from b toward a
  };
  using Contacts = ContactTracker<Collider, PairData>;
  using Pair = Contacts::Pair;

  // Turns Bullet's contact points into one entry per collider pair, stamped with the current step.
  // A pair without the current stamp did not touch in this step, which is how Dispatch recognises
  // the end of a contact.
  void GatherPairs() {
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const btCollisionObject* oa = m->getBody0();
      const btCollisionObject* ob = m->getBody1();
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        // Bullet also keeps points for shapes that are merely near each other. A distance of 0.01
        // is skipped, while 0.004 counts, and so does -0.02, which is an overlap.
        if (pt.getDistance() > kTouching) continue;
        Collider* ca = ColliderOf(oa, pt.m_index0);
        Collider* cb = ColliderOf(ob, pt.m_index1);
        if (!ca || !cb || ca == cb) continue;
        if (!ca->rigidbody_ && !cb->rigidbody_) continue;  // reports need a body on one side
        // Parts of the same body are not reported to each other, such as a trigger on a character
        // and that character's own capsule.
        if (ca->rigidbody_ && ca->rigidbody_ == cb->rigidbody_) continue;
        Pair& p = contacts.Get(*ca, *cb);
        // The first point of this step clears the old ones. Further points, even from another
        // manifold of the same pair, are added until four are stored.
        if (p.data.stamp != step) {
          p.data.stamp = step;
          p.data.count = 0;
        }
        if (p.data.count < 4) {
          ContactPoint& cp = p.data.points[p.data.count++];
          // The tracker may hold the pair in the opposite order to Bullet. If ca is the pair's b,
          // an upward Bullet normal (0, 1, 0) is stored as (0, -1, 0), which keeps it pointing
          // from b toward a.
          bool a_first = p.a == ca;
          cp.point = V(a_first ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
          // normalWorldOnB points from B toward A.
          Vector3 n_b_to_a = V(pt.m_normalWorldOnB);
          cp.normal = a_first ? n_b_to_a : -n_b_to_a;
          cp.separation = pt.getDistance();
        }
      }
    }
  }

  // Tells whether the collider's object or its body's object has a component that takes contact
  // reports. The answer is cached on the collider because this is asked during contact delivery,
  // and the dynamic casts are slow.
  bool HasHandlers(Collider& c) {
    GameObject& go = c.gameObject();
    GameObject* body_go =
        c.rigidbody_ && &c.rigidbody_->gameObject() != &go ? &c.rigidbody_->gameObject() : nullptr;
    // The cache key packs both component counts, with the body's in the higher bits: 3 components
    // here and 5 on the body give 3 + 5 * 65536 = 327683. The last component's address is compared
    // too, and a difference in either starts a new scan.
    size_t size = go.components().size() + (body_go ? body_go->components().size() << 16 : 0);
    const void* back = body_go ? body_go->components().back().get() : go.components().back().get();
    if (size == c.handler_key_size_ && back == c.handler_key_back_) return c.has_handlers_;
    bool has = false;
    for (auto& comp : go.components())
      has |= dynamic_cast<Contact3DHandler*>(comp.get()) != nullptr;
    if (body_go)
      for (auto& comp : body_go->components())
        has |= dynamic_cast<Contact3DHandler*>(comp.get()) != nullptr;
    c.handler_key_size_ = size;
    c.handler_key_back_ = back;
    c.has_handlers_ = has;
    return has;
  }

  // Tells the tracker which pairs touched in this step; it decides between Enter, Stay and Exit.
  void Dispatch() {
    contacts.Dispatch([this](const Pair& p) { return p.data.stamp == step; },
                      [this](Pair& p, ContactKind kind) { Deliver(p, kind); });
  }

  void KillPairs(Collider& c) {
    contacts.Kill(c, [this](Pair& p, ContactKind kind) { Deliver(p, kind); });
  }

  // Linear velocity of the collider's body, before or after the step. A collider without a body
  // counts as standing still.
  Vector3 VelocityOf(const Collider& c, bool before_step) const {
    Rigidbody* rb = c.rigidbody_;
    if (!rb || !rb->body_) return {};
    return before_step ? rb->pre_step_velocity_ : V(rb->body_->getLinearVelocity());
  }

  void Deliver(Pair& p, ContactKind kind) {
    contacts.DeliverBoth(
        p, kind, [this](Collider& c) { return HasHandlers(c); },
        [&](Pair& q, Collider& self, Collider& other) { DeliverSide(q, self, other, kind); });
  }

  // Reports the pair to one side, seen from self. The collider's own object receives it and, if
  // the Rigidbody sits on another object, that object too. The collision details are filled in for
  // solid contacts; triggers pass just the other collider.
  void DeliverSide(Pair& p, Collider& self, Collider& other, ContactKind kind) {
    GameObject* receivers[2] = {&self.gameObject(), nullptr};
    if (self.rigidbody_ && &self.rigidbody_->gameObject() != receivers[0])
      receivers[1] = &self.rigidbody_->gameObject();
    bool trigger = p.trigger;
    Collision col;
    if (!trigger) {
      col.collider = &other;
      col.rigidbody = other.rigidbody_;
      col.gameObject = other.rigidbody_ ? &other.rigidbody_->gameObject() : &other.gameObject();
      col.transform = &col.gameObject->transform();
      bool before = kind == ContactKind::Enter;
      // Velocity of the other side as seen from self. A player falling at -5 onto static ground
      // gets 0 - (-5) = 5 upward, and the ground gets -5.
      col.relativeVelocity = VelocityOf(other, before) - VelocityOf(self, before);
      // On Exit the stored points belong to an earlier step, so none are passed on.
      if (kind != ContactKind::Exit) {
        bool self_is_a = p.a == &self;
        for (int i = 0; i < p.data.count; ++i) {
          ContactPoint cp = p.data.points[i];
          // Stored normals point from b toward a. Flipping them when self is b makes them point
          // toward the receiving side in both reports.
          if (!self_is_a) cp.normal = -cp.normal;
          cp.thisCollider = &self;
          cp.otherCollider = &other;
          col.AddContact(cp);
        }
      }
    }
    contacts.CallHandlers<Contact3DHandler>(receivers, p.key, self, other, kind,
                                            [&](Contact3DHandler& h) {
                                              if (trigger) {
                                                if (kind == ContactKind::Enter)
                                                  h.OnTriggerEnter(other);
                                                else if (kind == ContactKind::Stay)
                                                  h.OnTriggerStay(other);
                                                else
                                                  h.OnTriggerExit(other);
                                              } else {
                                                if (kind == ContactKind::Enter)
                                                  h.OnCollisionEnter(col);
                                                else if (kind == ContactKind::Stay)
                                                  h.OnCollisionStay(col);
                                                else
                                                  h.OnCollisionExit(col);
                                              }
                                            });
  }

  // ---- Rays ------------------------------------------------------------------------

  void RayHits(const Ray& ray, float max_distance, int mask, QueryTriggerInteraction q,
               std::vector<RaycastHit>& out) {
    // The direction is normalized so that the hit fraction times len is a distance in world units.
    // A zero direction, or a length that is not positive, finds nothing.
    Vector3 dir = ray.direction.Normalized();
    if (dir.SqrMagnitude() == 0) return;
    float len = std::isfinite(max_distance) ? std::max(0.f, max_distance) : kMaxRay;
    if (len <= 0) return;
    bool hit_triggers = q == QueryTriggerInteraction::Collide ||
                        (q == QueryTriggerInteraction::UseGlobal && owner.queriesHitTriggers);
    // Collects the hits along the whole ray. Its callback returns 1 in every case, which tells
    // Bullet not to shorten the ray, so objects further away are still reported.
    struct Cb : btCollisionWorld::RayResultCallback {
      Impl* impl;
      int mask;
      bool triggers;
      float len;
      btVector3 from, to;
      std::vector<RaycastHit>* out;
      bool needsCollision(btBroadphaseProxy*) const override { return true; }
      btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        // For a compound this index names the child shape. For a mesh it is a triangle number, so
        // an object that stands for a single collider resets it to 0.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        if (r.m_collisionObject->getUserIndex() == kColliderTag) child = 0;
        Collider* c = ColliderOf(r.m_collisionObject, child);
        if (!c || !c->registered_ || !LayerMask(mask).Contains(c->gameObject().layer())) return 1;
        if (c->isTrigger() && !triggers) return 1;
        // Some shapes deliver the normal in their own frame; it is then rotated by the object's
        // basis.
        btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                      : r.m_collisionObject->getWorldTransform().getBasis() *
                                            r.m_hitNormalLocal;
        RaycastHit h;
        h.collider = c;
        h.rigidbody = c->attachedRigidbody();
        // With a body the hit names the body's Transform, so gameObject() returns the body's
        // object even if the ray struck a child collider. The collider field still tells which
        // one.
        h.transform = h.rigidbody ? &h.rigidbody->transform() : &c->transform();
        h.distance = static_cast<float>(r.m_hitFraction) * len;
        h.point = V(from.lerp(to, r.m_hitFraction));
        h.normal = V(n.normalized());
        h.triggerFlag = c->isTrigger();
        // A mesh can be hit in several triangles. One entry per collider is kept, the nearest.
        for (auto& e : *out)
          if (e.collider == c) {
            if (h.distance < e.distance) e = h;
            return 1;
          }
        out->push_back(h);
        return 1;
      }
    } cb;
    cb.impl = this;
    cb.mask = mask;
    cb.triggers = hit_triggers;
    cb.len = len;
    cb.from = B(ray.origin);
    cb.to = B(ray.origin + dir * len);
    cb.out = &out;
    cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    world.rayTest(cb.from, cb.to, cb);
    // Callbacks arrive in Bullet's own order, so the hits are sorted by distance. Equal distances
    // fall back to the collider id, which makes the result repeatable.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
      if (x.distance != y.distance) return x.distance < y.distance;
      return x.collider->id() < y.collider->id();
    });
  }

  PhysicsWorld& owner;
  // The order of these members matters: the Bullet world holds pointers to the four before it, so
  // it is constructed after them and destroyed before them.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  uint32_t layer_masks[32];
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  std::vector<Collider*> dirty;
  // Scaled centre of each built collider, kept from Build to Unbuild. Bullet's pose includes it,
  // so it has to be added again whenever the Transform is pushed.
  std::unordered_map<const Collider*, Vector3> offset_of;
  Contacts contacts;
  bool stepping = false;
  uint64_t step = 0;
};

// ---- World and facade ------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {
  // The step is driven by the engine's physics phase with the fixed time step. The switch is read
  // on each run, so turning it off leaves stepping to explicit Simulate calls.
  hook_ = engine.AddHook(
      Phase::PhysicsStep,
      [this] {
        if (autoSimulation) Simulate(static_cast<float>(engine_.time().fixedDeltaTime));
      },
      10);
}
// The hook captures this and has to be removed before the world is gone.
PhysicsWorld::~PhysicsWorld() { engine_.RemoveHook(hook_); }
void PhysicsWorld::Simulate(float dt) { impl_->Simulate(dt); }
void PhysicsWorld::SyncTransforms() { impl_->Sync(); }
Vector3 PhysicsWorld::gravity() const { return V(impl_->world.getGravity()); }
void PhysicsWorld::SetGravity(Vector3 g) {
  impl_->world.setGravity(B(g));
  for (Rigidbody* rb : impl_->bodies) rb->WakeUp();
}
uint64_t PhysicsWorld::stepCount() const { return impl_->step; }
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Errorf("Physics.IgnoreLayerCollision: layers ", a, " and ", b, " must be in 0..31");
    return;
  }
  // Both directions are written to keep the matrix symmetric: for layers 3 and 8 this changes bit
  // 8 of row 3 and bit 3 of row 8. Pair filtering reads just one of them.
  for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
    if (ignore)
      impl_->layer_masks[x] &= ~(1u << y);
    else
      impl_->layer_masks[x] |= 1u << y;
  }
}
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return ((impl_->layer_masks[a] >> b) & 1u) == 0;
}

GameObject* RaycastHit::gameObject() const {
  return transform ? &transform->gameObject() : nullptr;
}

PhysicsWorld& Physics::world() { return Engine::Current().GetService<PhysicsWorld>(); }
Vector3 Physics::gravity() { return world().gravity(); }
void Physics::SetGravity(Vector3 g) { world().SetGravity(g); }
bool Physics::autoSimulation() { return world().autoSimulation; }
void Physics::SetAutoSimulation(bool on) { world().autoSimulation = on; }
bool Physics::queriesHitTriggers() { return world().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool on) { world().queriesHitTriggers = on; }
void Physics::Simulate(float step) { world().Simulate(step); }
void Physics::SyncTransforms() { world().SyncTransforms(); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  world().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  return world().GetIgnoreLayerCollision(a, b);
}

// Syncs first, so the ray sees objects as they are now, including moves, scaling and new colliders
// since the last step.
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float max_distance, int mask,
                                            QueryTriggerInteraction q) {
  auto& w = world();
  w.impl().Sync();
  std::vector<RaycastHit> out;
  w.impl().RayHits(ray, max_distance, mask, q, out);
  return out;
}
// Takes the front of the sorted list. On a miss hit keeps its previous content, so check the
// result before reading it.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float max_distance, int mask,
                      QueryTriggerInteraction q) {
  auto all = RaycastAll(ray, max_distance, mask, q);
  if (all.empty()) return false;
  hit = all.front();
  return true;
}
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float max_distance,
                      int mask, QueryTriggerInteraction q) {
  return Raycast(Ray{origin, direction.Normalized()}, hit, max_distance, mask, q);
}
bool Physics::Raycast(Vector3 origin, Vector3 direction, float max_distance, int mask,
                      QueryTriggerInteraction q) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, max_distance, mask, q);
}
// The distance between the points is the range, so nothing beyond end is found. If both points are
// equal the direction is zero and the result is false.
bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int mask,
                       QueryTriggerInteraction q) {
  return Raycast(start, end - start, hit, (end - start).Magnitude(), mask, q);
}

// ---- Rigidbody --------------------------------------------------------------------------

Rigidbody::Rigidbody() = default;
// Does nothing after a normal disable, which has already cleared body_, or after the world has
// gone.
Rigidbody::~Rigidbody() {
  if (world_ && body_) world_->impl().RemoveBody(*this);
}
void Rigidbody::OnEnable() {
  world_ = &gameObject().engine().GetService<PhysicsWorld>();
  world_->impl().AddBody(*this);
}
void Rigidbody::OnDisable() {
  if (world_) world_->impl().RemoveBody(*this);
}
// The value is stored even without a Bullet body, and AddBody applies it on enabling. The same
// holds for the setters below.
void Rigidbody::SetMass(float m) {
  mass_ = m;
  if (world_ && body_) world_->impl().ApplyBodySettings(*this);
}
void Rigidbody::SetUseGravity(bool on) {
  use_gravity_ = on;
  if (world_ && body_) world_->impl().ApplyBodySettings(*this);
}
void Rigidbody::SetIsKinematic(bool on) {
  kinematic_ = on;
  if (world_ && body_) world_->impl().ApplyBodySettings(*this);
}
void Rigidbody::SetDetectCollisions(bool on) {
  detect_collisions_ = on;
  if (world_ && body_) world_->impl().ApplyBodySettings(*this);
}
// Bullet reads damping while stepping, so this can be changed in place without adding the body
// again.
void Rigidbody::SetDrag(float d) {
  drag_ = d;
  if (body_) body_->setDamping(std::min(drag_, 1.f), std::min(angular_drag_, 1.f));
}
void Rigidbody::SetAngularDrag(float d) {
  angular_drag_ = d;
  if (body_) body_->setDamping(std::min(drag_, 1.f), std::min(angular_drag_, 1.f));
}
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  if (world_ && body_) world_->impl().ApplyBodySettings(*this);
}
// Changes the three rotation bits and keeps the position bits: with FreezePositionY (4), turning
// it on gives 116 and turning it off gives 4 again.
void Rigidbody::SetFreezeRotation(bool on) {
  int c = static_cast<int>(constraints_);
  SetConstraints(static_cast<RigidbodyConstraints>(on ? c | 112 : c & ~112));
}
Vector3 Rigidbody::velocity() const {
  return body_ ? V(body_->getLinearVelocity()) : pending_velocity_;
}
void Rigidbody::SetVelocity(Vector3 v) {
  pending_velocity_ = v;
  if (body_) {
    body_->setLinearVelocity(B(v));
    body_->activate(true);
  }
}
Vector3 Rigidbody::angularVelocity() const {
  return body_ ? V(body_->getAngularVelocity()) : pending_angular_;
}
void Rigidbody::SetAngularVelocity(Vector3 w) {
  pending_angular_ = w;
  if (body_) {
    body_->setAngularVelocity(B(w));
    body_->activate(true);
  }
}
Vector3 Rigidbody::position() const {
  return body_ ? V(body_->getWorldTransform().getOrigin()) : transform().position();
}
// Writes the Transform and pushes it at once, so that position() returns the new place without
// waiting for a step.
void Rigidbody::SetPosition(Vector3 p) {
  transform().SetPosition(p);
  if (world_) world_->impl().PushTransforms();
}
Quaternion Rigidbody::rotation() const {
  return body_ ? Q(body_->getWorldTransform().getRotation()) : transform().rotation();
}
void Rigidbody::SetRotation(Quaternion q) {
  transform().SetRotation(q);
  if (world_) world_->impl().PushTransforms();
}
// Stores the target until the next PushTransforms, which puts the Transform there. A second call
// before that replaces the first.
void Rigidbody::MovePosition(Vector3 p) {
  move_target_ = p;
  move_position_ = true;
}
void Rigidbody::MoveRotation(Quaternion q) {
  move_rotation_target_ = q;
  move_rotation_ = true;
}
void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  if (!body_ || kinematic_) return;
  body_->activate(true);
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(B(f));
      break;
    case ForceMode::Acceleration:
      // Bullet divides a force by the mass, so multiplying first cancels it: an acceleration of 10
      // at mass 2 becomes a force of 20 and still gives 10.
      body_->applyCentralForce(B(f * mass_));
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(B(f));
      break;
    case ForceMode::VelocityChange:
      // Setting the velocity directly bypasses the axis locks, so the linear factor is applied by
      // hand and a frozen axis gains nothing.
      body_->setLinearVelocity(body_->getLinearVelocity() + B(f) * body_->getLinearFactor());
      break;
  }
}
void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) { AddForce(rotation() * f, mode); }
void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
  if (!body_ || kinematic_) return;
  body_->activate(true);
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(B(t));
      break;
    case ForceMode::Acceleration:
      body_->applyTorque(B(t * mass_));
      break;
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(B(t));
      break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + B(t));
      break;
  }
}
void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
  if (!body_ || kinematic_) return;
  body_->activate(true);
  // The lever arm from the centre of mass, which for a Bullet body is its origin. A force (0, 10,
  // 0) applied 1 unit along x adds a torque of 10 about z.
  btVector3 rel = B(p) - body_->getCenterOfMassPosition();
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)
    body_->applyImpulse(B(f), rel);
  else
    body_->applyForce(B(f), rel);
}
// Bullet ignores this for a kinematic body, whose deactivation is disabled.
void Rigidbody::Sleep() {
  if (body_) body_->setActivationState(ISLAND_SLEEPING);
}
void Rigidbody::WakeUp() {
  if (body_) body_->activate(true);
}
bool Rigidbody::IsSleeping() const { return !body_ || !body_->isActive(); }

// ---- Colliders ---------------------------------------------------------------------------

Collider::Collider() : id_(g_next_id++) {}
Collider::~Collider() {
  if (world_ && registered_) world_->impl().RemoveCollider(*this);
}
void Collider::OnEnable() {
  world_ = &gameObject().engine().GetService<PhysicsWorld>();
  world_->impl().AddCollider(*this);
}
void Collider::OnDisable() {
  if (world_) world_->impl().RemoveCollider(*this);
}
// Called after a shape setting changes. The rebuild waits for the next sync or a bounds() call.
void Collider::Refresh() {
  if (world_ && registered_) world_->impl().MarkDirty(*this);
}
// Ends open contacts before the collider is rebuilt, so that touching again starts a new contact
// of the new kind instead of continuing the old one.
void Collider::SetIsTrigger(bool on) {
  if (on == is_trigger_) return;
  is_trigger_ = on;
  if (world_ && registered_) {
    world_->impl().KillPairs(*this);
    world_->impl().MarkDirty(*this);
  }
}
// Rebuilds queued shapes first, so edits show at once. The box then comes from the collider's own
// object or from its place in the body's compound. With neither, it is an empty box at the
// object's position.
Bounds Collider::bounds() const {
  if (world_ && dirty_) world_->impl().RebuildDirty();
  btVector3 lo, hi;
  if (object_) {
    object_->getCollisionShape()->getAabb(object_->getWorldTransform(), lo, hi);
  } else if (rigidbody_ && rigidbody_->body_ && child_index_ >= 0 &&
             child_index_ < rigidbody_->compound_->getNumChildShapes()) {
    btTransform x = rigidbody_->body_->getWorldTransform() *
                    rigidbody_->compound_->getChildTransform(child_index_);
    rigidbody_->compound_->getChildShape(child_index_)->getAabb(x, lo, hi);
  } else {
    return {transform().position(), {}};
  }
  Vector3 l = V(lo), h = V(hi);
  // Returned as centre and half size: corners at -1 and 3 give centre 1 and half size 2.
  return {(l + h) * 0.5f, (h - l) * 0.5f};
}

namespace {
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

btCollisionShape* BoxCollider::MakeShape(Vector3 scale, Vector3& offset) const {
  // A mirrored object has negative scale, which must not produce negative sizes. The offset keeps
  // the sign, so that the centre is mirrored along with the object.
  Vector3 half = Vector3::Scale(Abs(size_), Abs(scale)) * 0.5f;
  offset = Vector3::Scale(center_, scale);
  auto* s = new btBoxShape(B(half));
  // Bullet takes the margin from inside the box, so it must stay below the half thickness. A box
  // of half size 0.02 gets 0.01, while larger ones get up to 0.04.
  s->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
  return s;
}

btCollisionShape* SphereCollider::MakeShape(Vector3 scale, Vector3& offset) const {
  Vector3 s = Abs(scale);
  offset = Vector3::Scale(center_, scale);
  // Bullet's sphere cannot become an ellipsoid, so the largest scale wins: radius 0.5 at scale (1,
  // 2, 1) becomes 1.
  return new btSphereShape(std::fabs(radius_) * std::max(s.x, std::max(s.y, s.z)));
}

btCollisionShape* CapsuleCollider::MakeShape(Vector3 scale, Vector3& offset) const {
  Vector3 s = Abs(scale);
  offset = Vector3::Scale(center_, scale);
  float axis = direction_ == 0 ? s.x : direction_ == 2 ? s.z : s.y;
  float across = direction_ == 0   ? std::max(s.y, s.z)
                 : direction_ == 2 ? std::max(s.x, s.y)
                                   : std::max(s.x, s.z);
  float r = std::fabs(radius_) * across;
  // Bullet's capsule height leaves out the two round ends. Height 1.77 with radius 0.46 gives 1.77
  // - 0.92 = 0.85; a capsule shorter than its diameter gives 0 and becomes a sphere.
  float cyl = std::max(0.f, std::fabs(height_) * axis - 2 * r);
  if (direction_ == 0) return new btCapsuleShapeX(r, cyl);
  if (direction_ == 2) return new btCapsuleShapeZ(r, cyl);
  return new btCapsuleShape(r, cyl);
}

// Holds the triangles for as long as a shape uses them, because Bullet's mesh shape refers to this
// data without copying it.
struct MeshCollider::MeshData {
  btTriangleMesh mesh;
};

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() {
  // The shape must go before the triangles it points at.
  if (world_ && registered_) world_->impl().RemoveCollider(*this);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  Refresh();
}

// The scale is worked into the vertices, so no offset is needed and a new scale means a new mesh.
// Incomplete index triples at the end are dropped: 7 indices make 2 triangles.
btCollisionShape* MeshCollider::MakeShape(Vector3 scale, Vector3& offset) const {
  offset = {};
  auto data = std::make_unique<MeshData>();
  int n = 0;
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    int count = static_cast<int>(vertices_.size());
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      Log::Warningf("MeshCollider on '", name(), "': triangle ", i / 3,
                    " has an index out of range; skipped");
      continue;
    }
    data->mesh.addTriangle(B(Vector3::Scale(vertices_[a], scale)),
                           B(Vector3::Scale(vertices_[b], scale)),
                           B(Vector3::Scale(vertices_[c], scale)));
    ++n;
  }
  // Without a usable triangle no shape is returned, and Build then adds nothing to the world.
  if (n == 0) return nullptr;
  auto* shape = new btBvhTriangleMeshShape(&data->mesh, true);
  meshes_.push_back(std::move(data));
  if (meshes_.size() > 2) meshes_.erase(meshes_.begin());  // the previous shape is gone by now
  return shape;
}

}  // namespace engine
