/*
 * Turns the mouse or the first touch into a press on the MeshDeformer under it. Each frame works
 * out held and released, and isFingerMoving carries the press from one to the other. While it is
 * set, a camera ray finds the deformer, which receives the force, and pressed_ records the hit for
 * SlimeBarDriver.
 */
#include "toys/tactile/slime/mesh_deformer_input.h"

#include "engine/input/input.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"
#include "shell/vibration.h"
#include "toys/tactile/slime/mesh_deformer.h"

namespace slime {

using engine::Input;
using engine::TouchPhase;
using engine::Vector3;

namespace {
// Below this screen height (pixels) a resting touch keeps its vibration going.
constexpr float kVibrationCancelMinY = 110;
}  // namespace

void MeshDeformerInput::Update() {
  // Cleared before anything else, so a frame without a hit reports no press.
  pressed_ = false;
  bool touching = Input::touchCount() > 0;
  bool held =
      Input::GetMouseButton(0) || (touching && Input::GetTouch(0).phase != TouchPhase::Ended &&
                                   Input::GetTouch(0).phase != TouchPhase::Canceled);
  bool released =
      Input::GetMouseButtonUp(0) || (touching && !Input::GetMouseButton(0) &&
                                     (Input::GetTouch(0).phase == TouchPhase::Ended ||
                                      Input::GetTouch(0).phase == TouchPhase::Canceled));
  if (held) isFingerMoving = true;
  // Runs after the held test so that a release wins when both are true, as when the mouse button
  // goes up while a touch is still active.
  if (released) {
    isFingerMoving = false;
    shell::Vibration::Cancel();
  }

  Vector3 pointer = touching
                        ? Vector3{Input::GetTouch(0).position.x, Input::GetTouch(0).position.y, 0}
                        : Input::mousePosition();
  if (touching && pointer.y > kVibrationCancelMinY) {
    TouchPhase phase = Input::GetTouch(0).phase;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Stationary) shell::Vibration::Cancel();
  }

  if (isFingerMoving) {
    engine::Camera* cam = engine::Camera::main();
    engine::RaycastHit hit;
    MeshDeformer* deformer = nullptr;
    if (cam && engine::Physics::Raycast(cam->ScreenPointToRay(pointer), hit) && hit.collider)
      deformer = hit.collider->GetComponent<MeshDeformer>();
    if (deformer) {
      if (auto* p = particles.get()) {
        // Placed before Play so that the effect starts at the press; a hit at z -1 puts it at
        // -1.5.
        p->transform().SetPosition({hit.point.x, hit.point.y, hit.point.z - 0.5f});
        if (!p->isPlaying()) p->Play();
      }
      // Moves the point against the normal, into the body: a hit at z -1 with normal z -1 and
      // offset 0.1 acts at z -0.9.
      deformer->AddDeformingForce(hit.point - hit.normal * forceOffset, force);
      pressed_ = true;
      // Started only when silent, since a Play on every held frame would keep restarting the
      // sound.
      if (auto* s = slimeSound.get(); s && !s->isPlaying()) s->Play();
    }
    // A ray that misses the slime leaves the sound as it is.
  } else if (auto* s = slimeSound.get()) {
    s->Stop();
  }
  if (released)
    if (auto* s = slimeSound.get()) s->Stop();
}

}  // namespace slime
