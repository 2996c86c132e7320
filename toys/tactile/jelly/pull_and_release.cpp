/*
 * Turns a press, drag and release into a stretch and a launch of the soft body. Update reads the
 * button once a frame and starts ProcessPull, which grabs an edge mass, moves it after each
 * physics step and launches the body when the button comes up. The two share the pull length, the
 * grabbed index and the list of loosened masses, whose old multipliers must be restored before the
 * next grab clears them. Contact events tell Update whether the body stands on something. The
 * Reset button is separate and reloads the first scene.
 */
#include "toys/tactile/jelly/pull_and_release.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/softbody2d/plane.h"
#include "engine/time/time.h"
#include "engine/ui/immediate_gui.h"

namespace jelly {

using engine::Input;
using engine::Vector2;
using engine::Vector3;
namespace plane = engine::plane;

// Null while no body is set. Loosen and PullStep use the result unchecked, so their callers must
// have tested it first.
engine::SoftBody* PullAndRelease::Body() const { return body ? &body->body() : nullptr; }

// Without a main camera the pointer counts as being at the world origin.
Vector2 PullAndRelease::PointerWorld() const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return {};
  Vector3 p = cam->ScreenToWorldPoint(Input::mousePosition());
  return {p.x, p.y};
}

void PullAndRelease::Start() {
  if (!body) body = GetComponent<engine::SoftBody2D>();
  if (!jsb) jsb = body;
  engine::SoftBody* b = Body();
  if (!b) return;
  b->collision.AddListener(*this, [this](engine::SoftContactList& c) { ProcessCollisionEvent(c); });
  // Ground contact is looked for anew in every physics step.
  engine::SoftBodyService::Current().world().stepStarting.AddListener(*this,
                                                                      [this] { grounded = false; });
}

void PullAndRelease::Update() {
  if (check) {
    Vector3 p = transform().position();
    // Moves the jelly by this share of the distance left: at 0.02 seconds a frame that is 2%,
    // leaving under 2% of the way after 200 frames. The clamp stops a long frame from overshooting
    // the origin.
    float t = std::clamp(engine::Time::deltaTime(), 0.f, 1.f);
    transform().SetPosition(Vector3::LerpUnclamped(p, Vector3{}, t));
  }

  // The length is stored squared, so 4 means 2 units.
  const bool angry = pullBackDistance >= 4;
  for (auto& eye : eyerender)
    if (eye) eye->SetSprite(angry ? eyeOpen : eyeClosed);
  if (liprender) liprender->SetSprite(angry ? lipsanger : lipssmile);

  if (Input::GetMouseButtonUp(0)) {
    if (asource) asource->SetEnabled(false);
    pullBackDistance = 0;
    // Waits one second before the drift home starts. The release is handled ahead of the press
    // below, so a press in the same frame can still cancel it.
    Invoke(
        "bodyresetposition", [this] { bodyresetposition(); }, 1);
    if (source && clip) source->PlayOneShot(clip);
  }

  // The press may land anywhere: the grab picks the edge mass nearest to the pointer.
  if (!pulling && Input::GetMouseButtonDown(0)) {
    if (asource) asource->SetEnabled(true);
    if (requireGrounded) {
      if (grounded) {
        jumpState = JumpState::FirstJumpOccured;
      } else if ((jumpState == JumpState::AirJumping || jumpState == JumpState::FirstJumpOccured) &&
                 numAirJumpsPreformed < numAirJumps) {
        // With the default of 2, a grounded pull can be followed by two in the air. The third
        // press sets Unable, which refuses further pulls until the body is grounded again.
        ++numAirJumpsPreformed;
        jumpState = JumpState::AirJumping;
      } else {
        jumpState = JumpState::Unable;
        return;
      }
    }
    // A new pull flies freely: the drift home of the last fling ends, and a
    // reset still pending from it is dropped.
    check = false;
    CancelInvoke("bodyresetposition");
    StartRoutine(ProcessPull());
  }
}

void PullAndRelease::bodyresetposition() {
  // Kinematic, so that physics does not work against the drift that Update now applies.
  if (jsb) jsb->body().SetKinematic(true);
  check = true;
}

void PullAndRelease::Loosen(int index, float multiplier) {
  engine::SoftBody& b = *Body();
  // A second entry for the same mass would save its loosened multiplier as the old one, and the
  // release would then restore the wrong value.
  if (std::find(adjacentPointMasses.begin(), adjacentPointMasses.end(), index) !=
      adjacentPointMasses.end())
    return;
  engine::PointMass& pm = b.pointMass(index);
  adjacentPointMasses.push_back(index);
  oldMultipliers.push_back(pm.shapeMultiplier);
  pm.shapeMultiplier = multiplier;
}

void PullAndRelease::GrabPointMass() {
  engine::SoftBody* b = Body();
  // Leaves pulling false, which tells ProcessPull to stop.
  if (!b || b->edgeMassCount() == 0) return;
  pulling = true;
  adjacentPointMasses.clear();
  oldMultipliers.clear();
  position = b->position();
  mousePosInWorld = PointerWorld();

  pmIndex = b->ClosestEdgeMass(mousePosInWorld);
  pointmass = pmIndex;
  // At 0 the shape no longer draws the grabbed mass back, so it can stay at the pointer.
  Loosen(pmIndex, 0);
  b->SetKinematic(true);

  const int edges = b->edgeMassCount();
  // Neighbours get stiffer with distance. With 3 adjacent points and a dropoff of 1 the share is
  // 5, giving 0.2 and 0.4 on either side; with 1 adjacent point the loops meet just the grabbed
  // mass and loosen no neighbour.
  const float share = adjacentDropoff + static_cast<float>(numAdjacentPoints) + 1;
  // Wraps round the edge in both directions: with 24 masses, -1 becomes 23 and 24 becomes 0.
  auto wrap = [edges](int i) { return ((i % edges) + edges) % edges; };
  int k = 1;
  for (int i = pmIndex; i <= pmIndex + numAdjacentPoints - 1; ++i) {
    int index = wrap(i);
    if (std::find(adjacentPointMasses.begin(), adjacentPointMasses.end(), index) !=
        adjacentPointMasses.end())
      continue;
    Loosen(index, static_cast<float>(k++) / share);
  }
  k = 1;
  for (int i = pmIndex; i >= pmIndex - numAdjacentPoints + 1; --i) {
    int index = wrap(i);
    if (std::find(adjacentPointMasses.begin(), adjacentPointMasses.end(), index) !=
        adjacentPointMasses.end())
      continue;
    Loosen(index, static_cast<float>(k++) / share);
  }
  // Internal masses tied to the grabbed one by a spring come loose a little.
  for (const engine::SoftSpring& s : b->springs()) {
    // Internal masses are numbered after the edge ones. A spring that does not touch the grabbed
    // mass gives -1, so the test below drops it together with edge neighbours.
    int other = s.massA == pmIndex ? s.massB : (s.massB == pmIndex ? s.massA : -1);
    if (other < edges) continue;
    Loosen(other, 1 / (adjacentDropoff + 2));
  }
}

// The lists are kept, so calling this again just writes the same values; the next grab clears
// them.
void PullAndRelease::ReleasePointMass() {
  engine::SoftBody* b = Body();
  if (!b) return;
  for (size_t i = 0; i < adjacentPointMasses.size() && i < oldMultipliers.size(); ++i)
    b->pointMass(adjacentPointMasses[i]).shapeMultiplier = oldMultipliers[i];
}

void PullAndRelease::ReleaseBody(bool addForce) {
  engine::SoftBody* b = Body();
  if (!b) return;
  b->SetKinematic(false);
  pulling = false;
  if (pmIndex < 0 || pmIndex >= b->edgeMassCount()) return;
  Vector2 rest = b->baseShape().vertex(pmIndex);
  Vector2 d = b->LocalToWorld(rest) - b->pointMass(pmIndex).position;
  float length = d.Magnitude();
  // Points from the stretched mass back to its rest place, against the pull. A length near zero
  // gives no direction and so no force.
  d = length <= 0.00001f ? Vector2{} : d / length;
  if (!addForce) return;
  // The pull length is already squared: with a force of 100, 5 units give 2500 and the limit of 10
  // gives 10000.
  Vector2 f = d * (pullBackDistance * force);
  b->AddForce(f);
  // The same force again, applied at the grabbed point, so it can also spin the body.
  b->AddForceAtLocalPoint(f, rest);
}

bool PullAndRelease::PullStep(bool& inside) {
  engine::SoftBody& b = *Body();
  b.SetAwake(true);
  mousePosInWorld = PointerWorld();
  const engine::ClosedShape& shape = b.baseShape();
  // Tests the undeformed outline, turned and moved with the body, so the stretch itself does not
  // count as inside.
  if (shape.Contains(b.WorldToLocal(mousePosInWorld))) {
    ReleasePointMass();
    inside = true;
  } else {
    if (inside) {
      // Back outside, the nearest mass may be a different one, so the base point is worked out
      // after this grab.
      GrabPointMass();
      inside = false;
    }
    const Vector2 base = b.LocalToWorld(shape.vertex(pmIndex));
    if (!rotate) {
      const int n = shape.vertexCount();
      Vector2 along = shape.vertex((pmIndex + 1) % n) - shape.vertex((pmIndex + n - 1) % n);
      Vector2 normal = plane::Perpendicular(along);
      // The perpendicular's side depends on the winding; this makes it point outwards.
      if (!shape.clockwise()) normal = normal * -1.f;
      normal = plane::RotateDegrees(normal, b.angle());
      Vector2 to_pointer = mousePosInWorld - base;
      if (plane::AngleDegrees(normal, to_pointer) > coneAngle / 2) {
        float turn = plane::Cross(normal, to_pointer) >= 0 ? coneAngle / 2 : -coneAngle / 2;
        Vector2 u = plane::RotateDegrees(normal, turn).Normalized();
        // Projects the pointer onto the cone's edge. With the normal along +x and a cone of 90
        // degrees, an offset of (0.5, 2) becomes (1.25, 1.25).
        mousePosInWorld =
            plane::ClosestPointOnSegment(mousePosInWorld, base, base + u * maxPullBack);
      }
    } else {
      Vector2 to_pointer = mousePosInWorld - b.position();
      Vector2 to_base = base - b.position();
      float angle = to_pointer.Magnitude() * to_base.Magnitude() < 1e-15f
                        ? 0.f
                        : plane::AngleDegrees(to_pointer, to_base);
      // A gap of 90 degrees at speed 2 and a step of 0.02 seconds turns the body 3.6 degrees. The
      // minimum keeps high speeds from turning past the pointer.
      float turn = std::min(angle * rotateSpeed * engine::Time::fixedDeltaTime(), angle);
      if (plane::Cross(to_pointer, to_base) < 0) turn = -turn;
      b.SetAngle(b.angle() - turn);
    }
    pullBackDistance = (mousePosInWorld - base).SqrMagnitude();
    if (pullBackDistance != 0 && pullBackDistance > maxPullBack * maxPullBack) {
      // A pull of 25 units is held at 10, and its squared length becomes 100.
      mousePosInWorld = base + (mousePosInWorld - base).Normalized() * maxPullBack;
      pullBackDistance = maxPullBack * maxPullBack;
    }
    engine::PointMass& pm = b.pointMass(pmIndex);
    pm.position = mousePosInWorld;
    pm.velocity = {};
  }
  // Holds the body where it was grabbed, also while the pointer is on it.
  b.SetPosition(position);
  return inside;
}

engine::Routine PullAndRelease::ProcessPull() {
  GrabPointMass();
  if (!pulling) co_return;
  bool inside = false;
  float last_pull = 0;
  while (Input::GetMouseButton(0) && Body()) {
    PullStep(inside);
    // A pointer on the body counts as no pull, so letting go there launches nothing.
    last_pull = inside ? 0.f : pullBackDistance;
    co_await engine::FixedStep();
  }
  ReleasePointMass();
  // The launch takes the pull as the last step left it, whether or not this
  // frame's release has already cleared the face's pull length.
  const float shown = pullBackDistance;
  pullBackDistance = last_pull;
  ReleaseBody(!inside);
  pullBackDistance = Input::GetMouseButton(0) ? shown : 0.f;
}

void PullAndRelease::ProcessCollisionEvent(engine::SoftContactList& collision) {
  const bool ignoring = adjacentPointsIgnoreCollision && pulling;
  if (!(ignoring || (requireGrounded && !grounded))) return;
  engine::SoftBody* b = Body();
  if (!b) return;
  auto loosened = [&](int index) {
    return std::find(adjacentPointMasses.begin(), adjacentPointMasses.end(), index) !=
           adjacentPointMasses.end();
  };
  const float y = transform().position().y;
  for (engine::SoftContact& c : collision) {
    if (ignoring) {
      bool mine = false;
      if (c.bodyA == b)
        mine = loosened(c.pointMassA);
      else if (c.bodyB == b)
        mine = loosened(c.edgeMassB1) || loosened(c.edgeMassB2);
      if (mine) c.ignore = true;
    }
    // A contact counts as ground when it lies below the body's centre and is not ignored.
    if (!grounded && !c.ignore && c.hitPoint.y < y) {
      numAirJumpsPreformed = 0;
      grounded = true;
      // While ignoring, the remaining contacts still have to be checked and marked.
      if (!ignoring) break;
    }
  }
}

// ---- Reset -----------------------------------------------------------------------------

engine::Rect ResetButton::ScreenRect() const {
  const engine::ScreenState& screen = engine::Engine::Current().screen();
  // Only the bar's height scales: 154 pixels on a 1080 wide screen, 77 on a 540 wide one. The
  // button keeps its pixel size.
  float bar = barHeight * static_cast<float>(screen.width) / 1080.f;
  return {rect.x, rect.y + bar, rect.width, rect.height};
}

void ResetButton::Update() {
  // The call both shows the button and reports a click, so it has to run every frame.
  if (engine::ImmediateGui::Button(ScreenRect(), label))
    engine::SceneManager::LoadScene(0, engine::LoadSceneMode::Single);
}

}  // namespace jelly
