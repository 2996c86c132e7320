/*
 * Moves balls by touch and by tilt. A touch that begins on a body creates a kinematic handle
 * hinged to the picked point; each physics step steers that handle toward its finger, and the end
 * of the touch destroys it and restores the body. The map of held fingers joins these steps:
 * Update adds and removes entries, FixedUpdate works through them. Separately, the dial's value is
 * polled to switch the extra balls, and the balls themselves write the shared 2D gravity from the
 * accelerometer.
 */
#include "toys/physics/balls/dragged_balls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "toys/physics/common/ball_manager.h"

namespace toys::balls {

using engine::Vector2;
using engine::Vector3;

namespace {
// Serves twice: as the highest slot the dial switches, and as the number of base balls added to
// the displayed total.
constexpr int kExtraBalls = 12;
constexpr float kTiny = 0.00001f;

// Searches by finger id because a touch's index can change from frame to frame as other fingers
// lift. Empty when the finger is not among the current touches.
std::optional<engine::Touch> TouchOf(int finger) {
  for (int i = 0; i < engine::Input::touchCount(); ++i) {
    engine::Touch t = engine::Input::GetTouch(i);
    if (t.fingerId == finger) return t;
  }
  return std::nullopt;
}
}  // namespace

shell::GameplayAdCountdown DragRigidBody2D::MakeCountdown() {
  shell::GameplayAdCountdown c;
  c.form = shell::GameplayAdCountdown::Form::Timed;
  c.placement = "MetalBalls_GamePlay";
  return c;
}

// ---- the extra balls --------------------------------------------------------------

int DragRigidBody2D::SliderInteger(float value) {
  // The limits are compared as doubles, which hold each int exactly. As a float the largest int
  // rounds up to 2147483648, and a value of that size would pass the test and then overflow the
  // cast.
  constexpr double lowest = std::numeric_limits<int>::min();
  constexpr double highest = std::numeric_limits<int>::max();
  double t = std::trunc(static_cast<double>(value));
  // The smallest int is negative, so ApplySliderValue treats such a value as out of range and
  // leaves the balls alone.
  if (!std::isfinite(t) || t < lowest || t > highest) return std::numeric_limits<int>::min();
  return static_cast<int>(t);
}

void DragRigidBody2D::btnSlider() {
  if (SliderBalls) ApplySliderValue(SliderBalls->value());
}

// A value of 3.7 reads as 3: slots 1 to 3 are switched on, 4 to 12 off, and the text becomes 15.
// Outside 0 to 12 the balls keep their state, though the text still follows the value. A shorter
// list or an empty slot is tolerated.
void DragRigidBody2D::ApplySliderValue(float value) {
  const int v = SliderInteger(value);
  if (v >= 0 && v <= kExtraBalls) {
    for (int k = 1; k <= kExtraBalls && k < static_cast<int>(ExtraBalls.size()); ++k)
      if (engine::GameObject* ball = ExtraBalls[k].get()) ball->SetActive(k <= v);
  }
  // Added in 64 bits, so the sum cannot overflow whatever v is.
  if (txtInfo) txtInfo->text = std::to_string(static_cast<int64_t>(v) + kExtraBalls);
}

// ---- grabbing ---------------------------------------------------------------------

void DragRigidBody2D::Start() {
  drags.clear();
  // FixedUpdate divides by this value, so exactly zero is replaced before the first step.
  if (dragDamping == 0) {
    engine::Log::Warning(
        "Drag damping is set to 0! This is unsupported behavior. Setting dragDamping to 1...");
    dragDamping = 1;
  }
  dragPrefab = engine::Resources::LoadTemplate(kDragPrefabPath);
}

// Touch beginnings and endings are handled here, per frame, while the pulling is left to
// FixedUpdate. A finger that is already in the map is not grabbed again, so its handle and saved
// constraints are not overwritten.
void DragRigidBody2D::Update() {
  if (SliderBalls) btnSlider();
  for (int i = 0; i < engine::Input::touchCount(); ++i) {
    engine::Touch touch = engine::Input::GetTouch(i);
    if (touch.phase == engine::TouchPhase::Began && !drags.count(touch.fingerId))
      Grab(touch);
    else if (touch.phase == engine::TouchPhase::Ended ||
             touch.phase == engine::TouchPhase::Canceled)
      Release(touch.fingerId);
  }
  countdown.Tick();
}

// Builds one drag from hit to handle. It gives up without side effects if there is no camera or
// template, or if the touch meets nothing with a rigid body.
void DragRigidBody2D::Grab(const engine::Touch& touch) {
  auto* camera = GetComponent<engine::Camera>();
  if (!camera || !dragPrefab) return;
  engine::Ray ray = camera->ScreenPointToRay({touch.position.x, touch.position.y, 0});
  engine::RaycastHit2D hit =
      engine::Physics2D::Raycast({ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y},
                                 engine::Physics2D::Infinity, draggableLayers);
  if (!hit || !hit.rigidbody || !hit.transform) return;
  engine::Rigidbody2D& body = *hit.rigidbody;
  engine::Transform& grabbed = *hit.transform;
  DragInfo info;
  info.draggedTransform = &grabbed;
  info.draggedRigidbody = &body;
  // Saved before rotation may be frozen below, because Release puts this value back.
  info.oldConstraints = body.constraints();
  if (freezeRotation)
    body.SetConstraints(body.constraints() | engine::RigidbodyConstraints2D::FreezeRotation);
  Vector3 world = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
  // Kept in the ball's own space, so the grip turns with the ball.
  info.localPickOffset = grabbed.InverseTransformPoint(world);
  engine::GameObject& handle = engine::Instantiate(*dragPrefab, world, grabbed.rotation());
  if (auto* joint = handle.GetComponent<engine::HingeJoint2D>()) {
    // The handle starts under the finger and is pinned at its own centre to the picked point, so
    // both anchors coincide at first and the ball does not jump.
    joint->SetAnchor({0, 0});
    joint->SetConnectedAnchor({info.localPickOffset.x, info.localPickOffset.y});
    joint->SetConnectedBody(&body);
    info.draggedJoint = joint;
  } else {
    engine::Log::Errorf("DragRigidBody2D: the handle template '", kDragPrefabPath,
                        "' has no hinge joint");
  }
  drags[touch.fingerId] = info;
  grabbed.gameObject().SendMessage("OnStartDrag", engine::SendMessageOptions::DontRequireReceiver);
}

// Does nothing for a finger that holds no ball, so Update can call it for any touch that ends.
void DragRigidBody2D::Release(int finger) {
  auto it = drags.find(finger);
  if (it == drags.end()) return;
  // Copied out because erasing the entry would leave a reference into the map dangling.
  DragInfo info = it->second;
  drags.erase(it);
  if (info.draggedRigidbody) info.draggedRigidbody->SetConstraints(info.oldConstraints);
  // Destroys the whole handle; the hinge goes with it and the ball is free again.
  if (info.draggedJoint) engine::Object::Destroy(&info.draggedJoint->gameObject());
  if (info.draggedTransform)
    info.draggedTransform->gameObject().SendMessage(
        "OnStopDrag", engine::SendMessageOptions::DontRequireReceiver);
}

void DragRigidBody2D::FixedUpdate() {
  auto* camera = GetComponent<engine::Camera>();
  if (!camera) return;
  const float dt = engine::Time::deltaTime();
  for (auto& [finger, info] : drags) {
    std::optional<engine::Touch> touch = TouchOf(finger);
    // In the remaining phases the handle gets no new velocity and keeps its last one.
    if (!touch || (touch->phase != engine::TouchPhase::Moved &&
                   touch->phase != engine::TouchPhase::Stationary))
      continue;
    engine::HingeJoint2D* joint = info.draggedJoint.get();
    if (!joint) continue;
    if (snapToCenter) {
      // Closes a share of the remaining offset at each step: with a snap speed of 3 and a step of
      // 0.02 the share is 0.06, so an offset of 0.5 becomes 0.47. The grip thus slides toward the
      // ball's centre. The clamp stops a long step from overshooting it.
      float share = std::clamp(snapSpeed * dt, 0.f, 1.f);
      Vector2 a = joint->connectedAnchor();
      joint->SetConnectedAnchor(a + (Vector2::Zero() - a) * share);
    }
    auto* handle_body = joint->GetComponent<engine::Rigidbody2D>();
    if (!handle_body) continue;
    Vector3 s = camera->WorldToScreenPoint(joint->transform().position());
    Vector2 t = touch->position;
    // The depth takes part in the normalising, so the flat part of the direction shrinks as the
    // handle nears the finger. At 30 pixels and a depth of 10 it is 30 / 31.6 = 0.95, which
    // softens the arrival.
    Vector3 dir{t.x - s.x, t.y - s.y, -s.z};
    dir = dir.Magnitude() <= kTiny ? Vector3::Zero() : dir.Normalized();
    float speed = Vector2::Distance({s.x, s.y}, t) / dragDamping;
    Vector2 velocity = Vector2{dir.x, dir.y} * speed;
    if (relativeToRigidbody) velocity = velocity + relativeToRigidbody->velocity();
    // Set as a velocity rather than a position, so the handle sweeps through the step and the
    // hinge can pull the ball along.
    handle_body->SetVelocity(velocity);
  }
}

// ---- the tilt balls ---------------------------------------------------------------

void BallPhysics::Update() {
  // Gravity is global and each free ball writes the same value, so holding one ball does not stop
  // the tilt for the others.
  if (!physics::BallManager::Gameplay() || _dragging) return;
  Vector3 a = engine::Input::acceleration();
  engine::Physics2D::SetGravity({a.x * kTiltGravity, a.y * kTiltGravity});
}

void BallPhysics::OnPointerDown(engine::PointerEventData&) {
  // This flag just keeps the ball from writing gravity; the pull itself comes from
  // DragRigidBody2D.
  if (physics::BallManager::Gameplay()) _dragging = true;
}

void BallPhysics::OnPointerUp(engine::PointerEventData&) {
  if (physics::BallManager::Gameplay()) _dragging = false;
}

void BallPhysics::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // When two balls meet, both get this call. The first to play silences the second, so the pair
  // gives one clink. A wall has no source, so a hit on it always sounds.
  if (collision.gameObject)
    if (auto* other = collision.gameObject->GetComponent<engine::AudioSource>())
      if (other->isPlaying()) return;
  if (auto* own = GetComponent<engine::AudioSource>()) own->Play();
}

}  // namespace toys::balls
