/*
 * Turns the first touch of each frame into fireworks. A held or moving finger pulls the trail
 * along, and a lift shows one hidden firework at that point and hides the trail. A firework's
 * active flag is the sole record of whether it is busy, so something else has to hide it before it
 * can be used again. The ad countdown ticks every frame, touched or not.
 */
#include "toys/tactile/fireworks/firework_controller.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/time/time.h"

namespace toys {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// The world point under a screen position, `depth` units in front of the
// main camera; none without a camera.
bool WorldAt(engine::Vector2 screen, float depth, engine::Vector3& out) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  out = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
  return true;
}

}  // namespace

FireworkController::FireworkController() {
  countdown.form = shell::GameplayAdCountdown::Form::Timed;
  countdown.placement = "FireWork_GamePlay";
}

void FireworkController::Start() { SetActive(tutorialHand, !engine::Prefs::HasKey(kTutorialKey)); }

void FireworkController::Update() {
  if (engine::Input::touchCount() > 0) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Ended) {
      Burst(touch.position);
    } else if (touch.phase == engine::TouchPhase::Stationary ||
               touch.phase == engine::TouchPhase::Moved) {
      FollowWithTrail(touch.position);
    }
    CountTutorialFrame();
  }
  countdown.Tick();
}

void FireworkController::Burst(engine::Vector2 screen) {
  engine::Vector3 at;
  if (WorldAt(screen, kBurstDepth, at)) {
    std::vector<int> idle;
    for (size_t i = 0; i < FireworkParticles.size(); ++i)
      if (FireworkParticles[i] && !FireworkParticles[i]->activeSelf())
        idle.push_back(static_cast<int>(i));
    // With every firework still bursting there is none to fire: the lift
    // bursts nothing.
    if (!idle.empty()) {
      // The upper bound is exclusive, so with idle = {2, 5} the draw is 0 or 1 and the firework is
      // 2 or 5.
      particleIndex = idle[engine::Random::Range(0, static_cast<int>(idle.size()))];
      engine::GameObject& firework = *FireworkParticles[particleIndex];
      // Moved before it is shown, because showing starts the particles and they should start from
      // the lift point.
      firework.transform().SetPosition(at);
      firework.SetActive(true);
    }
  } else {
    engine::Log::Warning("FireworkController: no main camera; the lift bursts nothing");
  }
  SetActive(Trail, false);
}

void FireworkController::FollowWithTrail(engine::Vector2 screen) {
  engine::Vector3 target;
  if (!Trail || !WorldAt(screen, kTrailDepth, target)) return;
  Trail->SetActive(true);
  // The clamp stops the trail overshooting the finger: at 60 frames a second 200/60 is about 3.3
  // and becomes 1, a full jump, while a 1 ms frame gives 0.2.
  const float t = std::clamp(engine::Time::deltaTime() * kTrailSpeed, 0.f, 1.f);
  engine::Transform& tr = Trail->transform();
  tr.SetPosition(engine::Vector3::Lerp(tr.position(), target, t));
}

void FireworkController::CountTutorialFrame() {
  if (engine::Prefs::HasKey(kTutorialKey)) return;
  // Tested before the increment: touched frames 1 to 4 see 0 to 3, and the fifth sees 4 and ends
  // the tutorial.
  if (IndexCount > 3) {
    engine::Prefs::SetInt(kTutorialKey, 0);
    SetActive(tutorialHand, false);
  }
  ++IndexCount;
}

}  // namespace toys

namespace toys {

void RestartOnShow::OnEnable() {
  for (engine::TrailRenderer* trail :
       gameObject().GetComponentsInChildren<engine::TrailRenderer>(true))
    trail->Clear();
  for (engine::ParticleSystem* ps :
       gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
    // The loop already visits the child systems, so false keeps each call to its own system.
    ps->Clear(false);
    ps->Play(false);
  }
}

}  // namespace toys
