/*
 * Turns the first touch into a dragged toy and keeps the score. Update notes touch edges that no
 * physics step saw and ticks the countdown, while FixedUpdate does the picking, moving and
 * dropping. MatchChecker works with it both ways: its istriggerEnter flag stops the drag, and it
 * calls back to drop the held toy and to count a pair.
 */
#include "toys/physics/matchpair/game_match_manager.h"

#include "engine/input/input.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "shell/ad_manager.h"
#include "shell/hub/scene_flow.h"
#include "toys/physics/matchpair/match_checker.h"

namespace matchpair {

using engine::Input;
using engine::TouchPhase;

void GameMatchManager::Awake() {
  instance_ = this;
  countdown.form = shell::GameplayAdCountdown::Form::Timed;
  countdown.placement = kGameplayPlacement;
}

void GameMatchManager::Update() {
  // The physics step reads the touch; a begin or an end seen in a frame
  // that had no step is kept for the next one.
  if (stepFrame_ != engine::Time::frameCount() && Input::touchCount() > 0) {
    TouchPhase phase = Input::GetTouch(0).phase;
    if (phase == TouchPhase::Began) pendingBegan_ = true;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) pendingEnded_ = true;
  }
  if (!isGameOver) countdown.Tick();
}

void GameMatchManager::FixedUpdate() {
  stepFrame_ = engine::Time::frameCount();
  // This comes before the touch count check, because a touch that ended in an earlier frame may
  // already be gone.
  if (pendingBegan_ || pendingEnded_) {
    pendingBegan_ = pendingEnded_ = false;
    DropHeldToy();
  }
  if (Input::touchCount() == 0) return;
  engine::Touch touch = Input::GetTouch(0);
  switch (touch.phase) {
    case TouchPhase::Began:
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      // A new touch also starts with an empty hand; a toy is taken on the first move.
      DropHeldToy();
      break;
    case TouchPhase::Moved: {
      MatchChecker* box = MatchChecker::instance();
      if (!box || !box->istriggerEnter) Drag(touch.position);
      break;
    }
    case TouchPhase::Stationary:
      break;
  }
}

void GameMatchManager::Drag(engine::Vector2 screen) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
  // A held toy is never swapped for another under the finger. With nothing held, a moving touch
  // picks up any tagged toy it crosses, even without a new press.
  if (engine::Physics::Raycast(ray, _hit) && !heldToy) {
    engine::GameObject& hit = _hit.collider->gameObject();
    if (hit.CompareTag(kDragTag)) heldToy = &hit;
  }
  if (heldToy) FollowTouch(screen);
}

// Needs a held toy and a main camera; Drag has checked both.
void GameMatchManager::FollowTouch(engine::Vector2 screen) {
  engine::Camera* cam = engine::Camera::main();
  _touchPos = cam->ScreenToWorldPoint({screen.x, screen.y, kDragDepth});
  engine::Transform& t = heldToy->transform();
  t.SetRotation(engine::Quaternion::Identity());
  t.SetPosition(_touchPos);
  // A held toy rests under the finger: what it gained falling or being
  // pushed does not carry into the next step.
  if (auto* body = heldToy->GetComponent<engine::Rigidbody>()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
}

void GameMatchManager::DropHeldToy() { heldToy = nullptr; }

void GameMatchManager::PairCollected() {
  pairsCount += 1;
  // With 5 pairs to collect, counts 1 to 4 return here and the fifth wins.
  if (pairsCount != MaxPairsToCollect) return;
  isGameOver = true;
  if (WinPanel) WinPanel->SetActive(true);
}

// The pair count is not reset here, since the reloaded scene brings a new manager that starts from
// zero.
void GameMatchManager::Next() {
  isGameOver = false;
  shell::LoadSceneWithOverlay(kSceneIndex, "GameMatchManager::Next");
  shell::AdManager::StartInterstitial(kNextPlacement, 0);
}

}  // namespace matchpair
