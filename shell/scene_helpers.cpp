/*
 * Small behaviours that move, toggle or watch their own object or one they refer to, independently
 * of each other. Most of the work happens in Update, with rotation speeds scaled by the frame
 * time. Where a reference is optional, an empty one makes the step do nothing.
 */
#include "shell/scene_helpers.h"

#include "engine/input/input.h"
#include "engine/random/random.h"
#include "engine/time/time.h"

namespace shell {

using engine::Time;
using engine::Vector3;

void AutoRotate::Update() {
  float d = m_Speed * Time::deltaTime();
  transform().Rotate(Vector3{d, d, 0});
}

void BehaviourEnableDisable::Start() { StartRoutine(Toggle()); }

engine::Routine BehaviourEnableDisable::Toggle() {
  co_await engine::Seconds(1);
  // A reference still empty after the first second ends the routine for good. Inside the loop, one
  // that has gone empty only skips the flip.
  if (!m_BehaviourComponent) co_return;
  for (;;) {
    if (engine::Behaviour* b = m_BehaviourComponent.get()) b->SetEnabled(!b->enabled());
    co_await engine::Seconds(m_TogglePeriod);
  }
}

// Awake runs before OnEnable, so the default transform is in place when the rest position is
// recorded.
void CameraShake::Awake() {
  if (!camTransform) camTransform = &transform();
}

void CameraShake::OnEnable() {
  if (camTransform) originalPos = camTransform->localPosition();
}

void CameraShake::Update() {
  if (!camTransform) return;
  if (shakeDuration > 0) {
    camTransform->SetLocalPosition(originalPos + engine::Random::InsideUnitSphere() * shakeAmount);
    // decreaseFactor is how fast the duration runs out: at 2, a duration of 1 lasts half a second.
    shakeDuration -= Time::deltaTime() * decreaseFactor;
  } else {
    shakeDuration = 0;
    // Written on idle frames too, so a position set elsewhere does not last while this is enabled;
    // enabling it again records a new rest position.
    camTransform->SetLocalPosition(originalPos);
  }
}

void CameraFollow::Update() {
  if (!target) return;
  Vector3 t = target->position();
  transform().SetPosition(Vector3{t.x, t.y + 4, transform().position().z});
}

void CameraSwitch::OnEnable() { ShowName(); }

void CameraSwitch::ShowName() {
  if (m_CurrentActiveObject < 0 || m_CurrentActiveObject >= static_cast<int>(objects.size()))
    return;
  auto& current = objects[m_CurrentActiveObject];
  text = current ? current->name() : std::string();
  if (onText) onText(text);
}

void CameraSwitch::NextCamera() {
  if (objects.empty()) return;
  int next = m_CurrentActiveObject + 1;
  if (next >= static_cast<int>(objects.size())) next = 0;
  // Sets every object, not just the old and new ones, so others left active are hidden as well.
  // With three objects, index 2 moves to 3, which wraps to 0.
  for (int i = 0; i < static_cast<int>(objects.size()); ++i)
    if (objects[i]) objects[i]->SetActive(i == next);
  m_CurrentActiveObject = next;
  ShowName();
}

void CheckUIPosAndDelegate::Start() { rectTf = gameObject().rectTransform(); }

void CheckUIPosAndDelegate::Update() {
  if (rectTf) worldPos = rectTf->position();
  scrollVal = engine::Input::mouseScrollDelta();
  scrollAccum += scrollVal;
}

void MyRotator::Update() { transform().Rotate(Vector3{0, 0, Speed * Time::deltaTime()}); }

void myScript::Update() {
  bool held = engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0;
  if (canvas && canvas->activeSelf() != held) canvas->SetActive(held);
}

void PlanetRotate::Update() {
  // The spin is accumulated apart from the initial tilt and the rotation is rebuilt from both, so
  // the spin turns about the tilted axes.
  CurrentOrientation += RotationOrientation * (Time::deltaTime() * GlobalSpeedup);
  transform().SetLocalRotation(engine::Quaternion::Euler(InitialOrientation) *
                               engine::Quaternion::Euler(CurrentOrientation));
}

void MyGameManager::btnOkayWatermark() { WatermarkText = UserWatermarkText; }

}  // namespace shell
