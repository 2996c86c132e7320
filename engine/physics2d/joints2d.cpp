// Joints and the area effector.
#include <cmath>

#include "engine/log/log.h"
#include "engine/physics2d/world2d_internal.h"

namespace engine {

using detail2d::FromB2;
using detail2d::ToB2;

// Creates Box2D joints from joint components and carries later setting changes over to them.
// BuildJoint removes the old joint, finds both bodies, lets the component's Build fill in a
// definition, and links component and joint to each other. Without a connected body the joint is
// tied to the world's ground body. Setters either mark the joint for a full rebuild or, for
// motors, limits and targets, write to the live joint through Apply. The area effector only
// registers with the world and leaves it again.
void Physics2DWorld::Impl::BuildJoint(Joint2D& j) {
  DestroyJoint(j);
  Rigidbody2D* rb = j.GetComponent<Rigidbody2D>();
  if (!rb || !rb->body_) {
    // Warns once per component. A Rigidbody2D that merely has no live body at the moment is passed
    // over in silence.
    if (!rb && !j.reported_missing_body_) {
      Log::Warningf("Joint2D on '", j.name(),
                    "': the object has no Rigidbody2D; the joint does nothing");
      j.reported_missing_body_ = true;
    }
    return;
  }
  Rigidbody2D* other = j.connected_.get();
  b2Body* body_b = ground;
  if (other) {
    if (!other->body_) return;  // made when that body comes back
    body_b = other->body_;
    // Box2D requires the two bodies of a joint to differ.
    if (body_b == rb->body_) {
      Log::Warningf("Joint2D on '", j.name(), "': connected to its own body; ignored");
      return;
    }
  }
  Joint2D::BuildContext ctx{&world, rb->body_, body_b, ground, rb, other};
  b2Joint* joint = j.Build(ctx);
  if (!joint) return;
  joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(&j);
  j.joint_ = joint;
}

// ---- Joint2D ----------------------------------------------------------------------

Joint2D::~Joint2D() {
  if (world_ && registered_) world_->impl().RemoveJoint(*this);
}

void Joint2D::OnEnable() {
  world_ = &gameObject().engine().GetService<Physics2DWorld>();
  world_->impl().AddJoint(*this);
}

void Joint2D::OnDisable() {
  if (world_) world_->impl().RemoveJoint(*this);
}

void Joint2D::Refresh() {
  if (world_ && registered_) world_->impl().MarkDirty(*this);
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  // Null is allowed and ties the joint to the ground body at the next build.
  connected_ = body;
  Refresh();
}

void Joint2D::SetEnableCollision(bool on) {
  enable_collision_ = on;
  Refresh();
}

Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

Vector2 Joint2D::reactionForce() const {
  if (!joint_ || !world_) return {};
  // Box2D wants the inverse of the step time: a last step of 0.02 s is passed as 50.
  return FromB2(joint_->GetReactionForce(1.f / world_->impl().last_dt));
}

float Joint2D::reactionTorque() const {
  if (!joint_ || !world_) return 0;
  return joint_->GetReactionTorque(1.f / world_->impl().last_dt);
}

void AnchoredJoint2D::SetAnchor(Vector2 a) {
  anchor_ = a;
  Refresh();
}

void AnchoredJoint2D::SetConnectedAnchor(Vector2 a) {
  connected_anchor_ = a;
  // With the automatic mode still on, the next build would overwrite the anchor given here.
  auto_connected_ = false;
  Refresh();
}

void AnchoredJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
  auto_connected_ = on;
  Refresh();
}

// In automatic mode the connected anchor is the point on body B that lies under anchor A at build
// time, and it is stored back in the field. With unrotated bodies at (2, 0) and (5, 0), anchor (0,
// 1) is world point (2, 1), so the connected anchor becomes (-3, 1).
void AnchoredJoint2D::ResolveAnchors(BuildContext& ctx, float out_a[2], float out_b[2]) {
  b2Vec2 world_a = ctx.bodyA->GetWorldPoint(ToB2(anchor_));
  if (auto_connected_) connected_anchor_ = FromB2(ctx.bodyB->GetLocalPoint(world_a));
  out_a[0] = anchor_.x;
  out_a[1] = anchor_.y;
  out_b[0] = connected_anchor_.x;
  out_b[1] = connected_anchor_.y;
}

namespace {
// What every anchored joint's definition shares: its two bodies, its anchors
// (as the joint resolved them) and whether the bodies collide.
template <typename Def, typename Context>
void FillDef(Def& d, const Context& ctx, const float a[2], const float b[2], bool collide) {
  d.bodyA = ctx.bodyA;
  d.bodyB = ctx.bodyB;
  d.localAnchorA.Set(a[0], a[1]);
  d.localAnchorB.Set(b[0], b[1]);
  d.collideConnected = collide;
}
}  // namespace

// ---- Hinge --------------------------------------------------------------------------

b2Joint* HingeJoint2D::Build(BuildContext& ctx) {
  float a[2], b[2];
  ResolveAnchors(ctx, a, b);
  b2RevoluteJointDef d;
  FillDef(d, ctx, a, b, enableCollision());
  // The relative angle at build time becomes the joint's zero. Bodies at 30 and 50 degrees store
  // 20, and jointAngle() starts at 0; a rebuild sets the zero anew.
  d.referenceAngle = ctx.bodyB->GetAngle() - ctx.bodyA->GetAngle();
  d.enableLimit = use_limits_;
  // Box2D needs lower <= upper, so limits given as 45 and -45 are put in order.
  d.lowerAngle = std::min(limits_.min, limits_.max) * kDeg2Rad;
  d.upperAngle = std::max(limits_.min, limits_.max) * kDeg2Rad;
  d.enableMotor = use_motor_;
  d.motorSpeed = motor_.motorSpeed * kDeg2Rad;
  d.maxMotorTorque = motor_.maxMotorTorque;
  return ctx.world->CreateJoint(&d);
}

// Changes the live joint instead of rebuilding it, which keeps the reference angle and so the
// meaning of the limits.
void HingeJoint2D::Apply() {
  auto* r = static_cast<b2RevoluteJoint*>(joint());
  if (!r) return;
  r->EnableMotor(use_motor_);
  r->SetMotorSpeed(motor_.motorSpeed * kDeg2Rad);
  r->SetMaxMotorTorque(motor_.maxMotorTorque);
  r->EnableLimit(use_limits_);
  r->SetLimits(std::min(limits_.min, limits_.max) * kDeg2Rad,
               std::max(limits_.min, limits_.max) * kDeg2Rad);
  // A sleeping body would not react to a new motor speed or limit.
  r->GetBodyA()->SetAwake(true);
}

void HingeJoint2D::SetUseMotor(bool on) {
  use_motor_ = on;
  // Before the joint exists the value just waits in its field for Build to read it.
  if (joint()) Apply();
}
void HingeJoint2D::SetMotor(JointMotor2D m) {
  motor_ = m;
  if (joint()) Apply();
}
void HingeJoint2D::SetUseLimits(bool on) {
  use_limits_ = on;
  if (joint()) Apply();
}
void HingeJoint2D::SetLimits(JointAngleLimits2D l) {
  limits_ = l;
  if (joint()) Apply();
}

float HingeJoint2D::jointAngle() const {
  auto* r = static_cast<b2RevoluteJoint*>(joint());
  return r ? r->GetJointAngle() * kRad2Deg : 0.f;
}

float HingeJoint2D::jointSpeed() const {
  auto* r = static_cast<b2RevoluteJoint*>(joint());
  return r ? r->GetJointSpeed() * kRad2Deg : 0.f;
}

// ---- Distance and spring ------------------------------------------------------------

b2Joint* DistanceJoint2D::Build(BuildContext& ctx) {
  float a[2], b[2];
  ResolveAnchors(ctx, a, b);
  b2DistanceJointDef d;
  FillDef(d, ctx, a, b, enableCollision());
  b2Vec2 wa = ctx.bodyA->GetWorldPoint(d.localAnchorA),
         wb = ctx.bodyB->GetWorldPoint(d.localAnchorB);
  // The measured length is written to the field, so it reflects the poses at the latest build.
  // This needs the anchors resolved first.
  if (auto_distance_) distance_ = (wb - wa).Length();
  // Keeps the rod from having zero length when both anchors share a point.
  float len = std::max(distance_, b2_linearSlop);
  d.length = len;
  // A minimum of 0 acts like a rope that may go slack; equal limits act like a rigid rod.
  d.minLength = max_only_ ? 0.f : len;
  d.maxLength = len;
  d.stiffness = 0;
  d.damping = 0;
  return ctx.world->CreateJoint(&d);
}

void DistanceJoint2D::SetDistance(float v) {
  distance_ = v;
  // Otherwise the rebuild would measure the bodies again and replace the value.
  auto_distance_ = false;
  Refresh();
}
void DistanceJoint2D::SetAutoConfigureDistance(bool on) {
  auto_distance_ = on;
  Refresh();
}
void DistanceJoint2D::SetMaxDistanceOnly(bool on) {
  max_only_ = on;
  Refresh();
}

b2Joint* SpringJoint2D::Build(BuildContext& ctx) {
  float a[2], b[2];
  ResolveAnchors(ctx, a, b);
  b2DistanceJointDef d;
  FillDef(d, ctx, a, b, enableCollision());
  b2Vec2 wa = ctx.bodyA->GetWorldPoint(d.localAnchorA),
         wb = ctx.bodyB->GetWorldPoint(d.localAnchorB);
  if (auto_distance_) distance_ = (wb - wa).Length();
  d.length = std::max(distance_, b2_linearSlop);
  if (frequency_ > 0) {
    // The length limits are opened wide so that only the spring acts. Its stiffness and damping
    // come from the frequency, the damping ratio and the masses both bodies have at this moment.
    d.minLength = 0;
    d.maxLength = b2_maxFloat;
    b2LinearStiffness(d.stiffness, d.damping, frequency_, damping_, ctx.bodyA, ctx.bodyB);
  } else {
    d.minLength = d.maxLength = d.length;  // no spring: a rigid rod
  }
  return ctx.world->CreateJoint(&d);
}

void SpringJoint2D::SetDistance(float v) {
  distance_ = v;
  auto_distance_ = false;
  Refresh();
}
void SpringJoint2D::SetAutoConfigureDistance(bool on) {
  auto_distance_ = on;
  Refresh();
}
void SpringJoint2D::SetFrequency(float hz) {
  frequency_ = hz;
  Refresh();
}
void SpringJoint2D::SetDampingRatio(float r) {
  damping_ = r;
  Refresh();
}

// ---- Fixed ----------------------------------------------------------------------------

b2Joint* FixedJoint2D::Build(BuildContext& ctx) {
  float a[2], b[2];
  ResolveAnchors(ctx, a, b);
  b2WeldJointDef d;
  FillDef(d, ctx, a, b, enableCollision());
  d.referenceAngle = ctx.bodyB->GetAngle() - ctx.bodyA->GetAngle();
  // At frequency 0 the stiffness stays 0, which a weld joint takes as fully rigid, not as limp.
  if (frequency_ > 0)
    b2AngularStiffness(d.stiffness, d.damping, frequency_, damping_, ctx.bodyA, ctx.bodyB);
  return ctx.world->CreateJoint(&d);
}

void FixedJoint2D::SetFrequency(float hz) {
  frequency_ = hz;
  Refresh();
}
void FixedJoint2D::SetDampingRatio(float r) {
  damping_ = r;
  Refresh();
}

// ---- Target ---------------------------------------------------------------------------

b2Joint* TargetJoint2D::Build(BuildContext& ctx) {
  // The target joint pulls toward a world point: it never uses a connected body.
  b2Body* ground = ctx.ground;
  b2MouseJointDef d;
  // A mouse joint pulls its body B, so this object's body goes second and the ground first.
  d.bodyA = ground;
  d.bodyB = ctx.bodyA;
  // Box2D takes the grab point on the body from the initial target. It therefore has to start at
  // the anchor; the real target is set after creation.
  d.target = ctx.bodyA->GetWorldPoint(ToB2(anchor_));
  d.maxForce = max_force_;
  b2LinearStiffness(d.stiffness, d.damping, frequency_, damping_, d.bodyA, d.bodyB);
  // Until SetTarget is called, automatic mode holds the body where its anchor is at each build.
  if (auto_target_ && !target_set_) target_ = FromB2(d.target);
  auto* j = static_cast<b2MouseJoint*>(ctx.world->CreateJoint(&d));
  j->SetTarget(ToB2(target_));
  return j;
}

void TargetJoint2D::Apply() {
  auto* m = static_cast<b2MouseJoint*>(joint());
  if (!m) return;
  m->SetTarget(ToB2(target_));
  m->SetMaxForce(max_force_);
  float k, c;
  // Stiffness depends on frequency, damping ratio and mass together, so a change to any of them
  // means computing both values again.
  b2LinearStiffness(k, c, frequency_, damping_, m->GetBodyA(), m->GetBodyB());
  m->SetStiffness(k);
  m->SetDamping(c);
}

void TargetJoint2D::SetAnchor(Vector2 a) {
  anchor_ = a;
  // The grab point is fixed when the joint is created, so a new anchor needs a rebuild, unlike the
  // settings below.
  Refresh();
}
void TargetJoint2D::SetTarget(Vector2 t) {
  target_ = t;
  // Keeps a later rebuild from replacing this target with the anchor's position.
  target_set_ = true;
  if (joint()) Apply();
}
void TargetJoint2D::SetFrequency(float hz) {
  frequency_ = hz;
  if (joint()) Apply();
}
void TargetJoint2D::SetDampingRatio(float r) {
  damping_ = r;
  if (joint()) Apply();
}
void TargetJoint2D::SetMaxForce(float f) {
  max_force_ = f;
  if (joint()) Apply();
}

// ---- Area effector ----------------------------------------------------------------------

void AreaEffector2D::OnEnable() {
  world_ = &gameObject().engine().GetService<Physics2DWorld>();
  world_->impl().AddEffector(*this);
}

void AreaEffector2D::OnDisable() {
  // The world is null if the effector was never enabled.
  if (world_) world_->impl().RemoveEffector(*this);
}

}  // namespace engine
