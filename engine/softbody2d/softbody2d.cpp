/*
 * Joins soft bodies to game objects: a physics-step hook copies changed object poses into the
 * bodies, steps the world, then copies the results back. The component owns its body and builds it
 * on first use, while the service holds plain pointers to the enabled components. The last synced
 * pose, kept in each component, tells a move made by code from one the step wrote itself. Enabling
 * registers a component and its body; disabling or destroying it takes both out.
 */
#include "engine/softbody2d/softbody2d.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace engine {

namespace {

constexpr int kHookOrder = 10;  // after the rigid-body world

// The rotation about z of a transform's rotation, in degrees.
float ZAngle(const Quaternion& q) {
  // A pure z turn needs no Euler conversion: z = w = 0.7071 gives atan2 = 45 degrees, doubled to
  // 90. The result can lie outside -180..180, so callers compare angles through DeltaAngle.
  if (q.x == 0 && q.y == 0) return 2.f * std::atan2(q.z, q.w) * kRad2Deg;
  return q.EulerAngles().z;
}

Quaternion WithZAngle(const Quaternion& like, float degrees) {
  if (like.x == 0 && like.y == 0) {
    float h = degrees * kDeg2Rad * 0.5f;
    return {0, 0, std::sin(h), std::cos(h)};
  }
  Vector3 e = like.EulerAngles();
  return Quaternion::Euler(e.x, e.y, degrees);
}

}  // namespace

// ---- SoftBodyService -------------------------------------------------------------

SoftBodyService::SoftBodyService(Engine& engine) : engine_(engine) {
  hook_ = engine.AddHook(
      Phase::PhysicsStep,
      [this] {
        if (autoSimulation) Simulate(static_cast<float>(engine_.time().fixedDeltaTime));
      },
      kHookOrder);
}

SoftBodyService::~SoftBodyService() {
  engine_.RemoveHook(hook_);
  // Components may outlive the service; with the pointer cleared, their OnDisable and destructor
  // skip Unregister.
  for (SoftBody2D* c : components_) c->service_ = nullptr;
}

SoftBodyService& SoftBodyService::Current() {
  return Engine::Current().GetService<SoftBodyService>();
}

void SoftBodyService::Register(SoftBody2D& component) {
  if (std::find(components_.begin(), components_.end(), &component) == components_.end())
    components_.push_back(&component);
  world_.Add(component.body());
}

void SoftBodyService::Unregister(SoftBody2D& component) {
  std::erase(components_, &component);
  if (component.body_) world_.Remove(*component.body_);
}

void SoftBodyService::Simulate(float dt) {
  if (world_.stepping()) {
    Log::Warning("SoftBodyService: Simulate called from a collision handler; ignored");
    return;
  }
  for (SoftBody2D* c : components_) c->PullTransform();
  world_.Step(dt);
  for (SoftBody2D* c : components_) c->PushTransform();
}

// ---- SoftBody2D ------------------------------------------------------------------

SoftBody2D::~SoftBody2D() {
  if (service_) service_->Unregister(*this);
}

SoftBody& SoftBody2D::body() {
  if (!body_) Build();
  return *body_;
}

void SoftBody2D::Build() {
  Transform& t = transform();
  Vector3 p = t.position();
  Quaternion q = t.rotation();
  // The world is read before the old body is destroyed by the assignment below, so a rebuilt body
  // rejoins the world its predecessor was in.
  bool registered = body_ && body_->world();
  SoftWorld* world = registered ? body_->world() : nullptr;
  body_ = std::make_unique<SoftBody>(def, Vector2{p.x, p.y}, ZAngle(q));
  if (world) world->Add(*body_);
  synced_position_ = p;
  synced_rotation_ = q;
}

void SoftBody2D::Rebuild() {
  if (body_ && body_->world() && body_->world()->stepping()) {
    Log::Errorf("SoftBody2D on '", gameObject().name(),
                "': Rebuild from a collision handler ignored");
    return;
  }
  Build();
}

void SoftBody2D::OnEnable() {
  service_ = &gameObject().engine().GetService<SoftBodyService>();
  if (!body_)
    Build();
  else
    PullTransform();
  service_->Register(*this);
}

void SoftBody2D::OnDisable() {
  if (service_) service_->Unregister(*this);
}

void SoftBody2D::PullTransform() {
  if (!body_) return;
  Transform& t = transform();
  Vector3 p = t.position();
  Quaternion q = t.rotation();
  if (p.x != synced_position_.x || p.y != synced_position_.y) body_->SetPosition({p.x, p.y});
  if (!(q == synced_rotation_)) {
    float a = body_->angle();
    // Turning by the shortest difference keeps full turns: a body at 370 with its object set to 20
    // goes to 380, not back by 350.
    body_->SetAngle(a + mathf::DeltaAngle(a, ZAngle(q)));
  }
  synced_position_ = p;
  synced_rotation_ = q;
}

void SoftBody2D::PushTransform() {
  if (!body_ || body_->isStatic()) return;
  Transform& t = transform();
  Vector2 p = body_->position();
  Vector3 current = t.position();
  t.SetPosition({p.x, p.y, current.z});
  t.SetRotation(WithZAngle(t.rotation(), body_->angle()));
  // Read back rather than copied from the body, so rounding inside the setters is not taken for a
  // move by code at the next pull.
  synced_position_ = t.position();
  synced_rotation_ = t.rotation();
}

}  // namespace engine
