/*
 * Keeps a ball on a circle round a pivot using forces alone, and lets the pointer and the arrow
 * keys disturb it. Pendulum measures the rod once at the start, then in each physics step applies
 * the force that brings the ball back to that length, so drags, impulses and crate hits can act on
 * the same body in between. The dragging works on whatever body lies under the pointer, through a
 * temporary target joint. The lines and the sound just follow the result.
 */
#include "toys/physics/balls/pendulum.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "toys/physics/common/ball_manager.h"

namespace toys::balls {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kTiny = 0.00001f;
constexpr float kRodWidth = 0.1f;

Vector2 Flat(Vector3 v) { return {v.x, v.y}; }
}  // namespace

// ---- DragTarget -------------------------------------------------------------------

shell::GameplayAdCountdown DragTarget::MakeCountdown() {
  shell::GameplayAdCountdown c;
  c.form = shell::GameplayAdCountdown::Form::Timed;
  c.placement = "Pendulam_GamePlay";
  return c;
}

void DragTarget::Update() {
  engine::Camera* camera = engine::Camera::main();
  physics::PrimaryPointer p = physics::PrimaryPointer::Read();
  Vector2 pointer;
  if (camera) pointer = Flat(camera->ScreenToWorldPoint({p.screen.x, p.screen.y, 0}));
  if (p.down) {
    // The body is looked up on the press alone, so sliding over another one while dragging does
    // not switch to it. A press on empty space or on a collider without a body starts nothing.
    engine::Collider2D* hit =
        camera ? engine::Physics2D::OverlapPoint(pointer, m_DragLayers) : nullptr;
    engine::Rigidbody2D* body = hit ? hit->attachedRigidbody() : nullptr;
    if (!body) return;
    auto& j = body->gameObject().AddComponent<engine::TargetJoint2D>();
    j.SetDampingRatio(m_Damping);
    j.SetFrequency(m_Frequency);
    // The grabbed point in the body's own space, so a crate held by its corner hangs and turns
    // from that corner.
    j.SetAnchor(Flat(body->transform().InverseTransformPoint({pointer.x, pointer.y, 0})));
    m_TargetJoint = &j;
  } else if (p.up) {
    // The joint was added to the dragged object at the press, so removing it lets go and leaves
    // the object itself in place.
    if (m_TargetJoint) engine::Object::Destroy(m_TargetJoint.get());
    m_TargetJoint = nullptr;
    return;
  }
  // Also reached in the frame of the press, so a new joint gets its target at once.
  if (m_TargetJoint) m_TargetJoint->SetTarget(pointer);
  countdown.Tick();
}

// ---- Pendulum ---------------------------------------------------------------------

void Pendulum::Start() {
  if (!_body) _body = GetComponent<engine::Rigidbody2D>();
  if (!_lineRenderer) _lineRenderer = GetComponent<engine::LineRenderer>();
  if (_lineRenderer) {
    _lineRenderer->startWidth = kRodWidth;
    _lineRenderer->endWidth = kRodWidth;
  }
  // Measured once, so the ball must already be in its place when Start runs; later stretching is
  // judged against this length.
  if (_body && joint) rodLength = Vector2::Distance(Flat(joint->position()), _body->position());
}

// The pull toward the pivot that circular motion needs, plus what cancels gravity along the rod.
// It takes no account of mass. At rest 2 units under the pivot with gravity (0, -10) it gives (0,
// 10); moving sideways at 4 adds 16 / 2 = 8, making (0, 18).
Vector2 Pendulum::HoldingForce(Vector2 pivot, Vector2 bob, Vector2 velocity, Vector2 gravity) {
  Vector2 d = pivot - bob;
  float a = d.Magnitude();
  if (a <= kTiny) return Vector2::Zero();
  Vector2 n = d / a;
  float g = gravity.Magnitude();
  Vector2 g_hat = g <= kTiny ? Vector2::Zero() : gravity / g;
  return n * (velocity.SqrMagnitude() / a) + n * (-Vector2::Dot(n, g_hat)) * g;
}

// Finds the velocity the ball should have after this step and returns the force for it, less
// HoldingForce, because FixedUpdate adds the two together. If the ball is on the pivot, or the rod
// or step has no length, it returns zero.
Vector2 Pendulum::RodCorrection(Vector2 pivot, Vector2 bob, Vector2 velocity, Vector2 gravity,
                                float mass, float rod, float dt) {
  Vector2 d = pivot - bob;
  float a = d.Magnitude();
  if (a <= kTiny || rod <= kTiny || dt <= 0) return Vector2::Zero();
  Vector2 n = d / a;
  // The rod's direction turned a quarter to the left: the line along which the ball may move
  // freely.
  Vector2 t{-n.y, n.x};
  // Gravity alone over the step, kept along the circle; toward the pivot, the
  // speed that ends the step at the rod's length.
  float along = Vector2::Dot(velocity + gravity * dt, t);
  // Pythagoras: after a sideways move of along * dt, the remaining distance along the old rod must
  // be sqrt(reach). With rod and distance 5, along 50 and dt 0.02, the move is 1, the root of 24
  // is 4.9 and toward is 0.101 / 0.02 = 5.05. A move longer than the rod has no root, so 0 is
  // used.
  float reach = rod * rod - along * dt * along * dt;
  float toward = (a - (reach > 0 ? std::sqrt(reach) : 0.f)) / dt;
  Vector2 wanted = t * along + n * toward;
  // Gravity is subtracted because the physics step adds it on its own; force and gravity together
  // then turn velocity into wanted within dt.
  Vector2 total = ((wanted - velocity) / dt - gravity) * mass;
  return total - HoldingForce(pivot, bob, velocity, gravity);
}

void Pendulum::FixedUpdate() {
  if (!_body || !joint) return;
  Vector2 pivot = Flat(joint->position());
  Vector2 bob = _body->position();
  Vector2 v = _body->velocity();
  // Scaled as the body feels it, otherwise the correction would cancel the wrong amount.
  Vector2 g = engine::Physics2D::gravity() * _body->gravityScale();
  _body->AddForce(HoldingForce(pivot, bob, v, g) + RodCorrection(pivot, bob, v, g, _body->mass(),
                                                                 rodLength,
                                                                 engine::Time::deltaTime()));
  if (_lineRenderer) {
    _lineRenderer->SetPositionCount(2);
    _lineRenderer->SetPosition(0, transform().position());
    _lineRenderer->SetPosition(1, joint->position());
  }
}

// ---- lines, sound and the arrow keys ----------------------------------------------

void pendulumstickline::Update() {
  if (!lr || !stickpoint || !ballpoint) return;
  lr->SetPositionCount(2);
  lr->SetPosition(0, stickpoint->position());
  // The offset is in world space, so it stays vertical however the rod leans.
  lr->SetPosition(1, ballpoint->position() + Vector3{0, value, 0});
  lr->startColor = col;
  lr->endColor = col;
}

void pendulumsoundforgame::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("crate")) return;
  // Played as a one-shot, so quick hits on several crates overlap instead of cutting each other
  // off.
  if (asource && clip) asource->PlayOneShot(clip);
}

void Pendulum_Force::Awake() {
  // A fallback for the ball's body only; without a pivot body Update does nothing.
  if (!BallBody) BallBody = GetComponent<engine::Rigidbody2D>();
}

void Pendulum_Force::Update() {
  if (!BallBody || !PivotBody) return;
  Vector2 d = PivotBody->position() - BallBody->position();
  float m = d.Magnitude();
  Vector2 n = m <= kTiny ? Vector2::Zero() : d / m;
  using engine::Input;
  using engine::KeyCode;
  // GetKeyDown is true for a single frame, so holding the key gives one push. With the ball
  // hanging straight down n is (0, 1) and the push is (-1, 0), to the left. The direction turns
  // with the rod, so above the pivot the same key pushes right.
  if (Input::GetKeyDown(KeyCode::LeftArrow))
    BallBody->AddForce(Vector2{-n.y, n.x} * TangentForce, engine::ForceMode2D::Impulse);
  if (Input::GetKeyDown(KeyCode::RightArrow))
    BallBody->AddForce(Vector2{n.y, -n.x} * TangentForce, engine::ForceMode2D::Impulse);
}

}  // namespace toys::balls
