/*
 * Drives one pump screen: a press grows the selected balloon by a step or bursts it, and a burst
 * puts the scene's balloons back to their first sizes. The choice of balloon lives in the progress
 * store; Awake reads it and records the authored scales, then Start sets the icons from it, so
 * Awake has to come first. A press enters at fillTheBalloon, which disables the button and starts
 * the routine that enables it again. Choosing a skin goes through the unlock object, whose apply
 * hook reloads the scene.
 */
#include "toys/tactile/balloons/balloon_pumping.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"
#include "shell/data_controller.h"
#include "shell/hub/scene_flow.h"

namespace toys::balloons {
namespace {

using engine::GameObject;

constexpr const char* kTutorialKey = "TutorialBallon";
constexpr float kGrowSeconds = 2.5f;
constexpr float kPumpRestSeconds = 0.25f;

// An id outside the list gives nullptr, so with nine entries both -1 and 9 do, and callers have
// one pointer to test.
template <typename T>
T* At(const std::vector<engine::Ref<T>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}

void SetShown(GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

}  // namespace

balloonPumping::balloonPumping() {
  adCountdown.form = shell::GameplayAdCountdown::Form::RoundsClearedAtAd;
  adCountdown.placement = "BalloonPumping_GamePlay";
  unlock.kind = shell::UnlockFamily::BalloonPumping();
  unlock.placement = "UnlockBallon";
  unlock.storeSelection = [](int i) { shell::DataController::SetBalloonPumping(i); };
  unlock.apply = [this](int i) { ApplySkin(i); };
  unlock.eventPrefix = "BalloonPump";
}

bool balloonPumping::ValidBalloon(int id) const {
  return id >= 0 && id < static_cast<int>(balloons.size());
}

// A bad id is replaced in the result only; the store keeps it, so the next call logs it again.
int balloonPumping::StoredBalloon() const {
  int stored = shell::DataController::BalloonPumping();
  if (ValidBalloon(stored)) return stored;
  engine::Log::Errorf("balloonPumping: the selected balloon ", stored,
                      " is not one of the scene's ", balloons.size(), "; showing balloon 0");
  return 0;
}

void balloonPumping::Awake() {
  Instance = this;
  balloonSizes.clear();
  for (const auto& b : balloons)
    balloonSizes.push_back(b ? b->transform().localScale() : engine::Vector3{1, 1, 1});
  _balloonIndex = StoredBalloon();
  for (int i = 0; i < static_cast<int>(balloons.size()); ++i)
    SetShown(balloons[i].get(), i == _balloonIndex);
  // Set here because the icon lists are still empty in the constructor.
  unlock.watchAdIcons = AdIcons;
}

void balloonPumping::OnDestroy() {
  // A pump that registered itself later keeps its place.
  if (Instance.get() == this) Instance = nullptr;
}

void balloonPumping::Start() {
  for (int i = 0; i < static_cast<int>(AdIcons.size()); ++i) {
    if (!shell::DataController::GetUnlockBalloonPumping(i)) continue;
    SetShown(At(AdIcons, i), false);
    SetShown(At(SelectedIcons, i), false);
  }
  // Comes after the loop, which may just have hidden this very mark.
  SetShown(At(SelectedIcons, _balloonIndex), true);
  if (!engine::Prefs::HasKey(kTutorialKey)) SetShown(tutorialHand.get(), true);
}

void balloonPumping::Update() {
  adCountdown.Tick();
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) loadNextScene();
}

void balloonPumping::fillTheBalloon(GameObject* obj) {
  if (!engine::Prefs::HasKey(kTutorialKey)) {
    // Presses one to four find index at 0 to 3; the fifth finds 4, stores the key and hides the
    // hand. Only the key's presence is tested, not its value.
    if (index > 3) {
      engine::Prefs::SetInt(kTutorialKey, 0);
      SetShown(tutorialHand.get(), false);
    }
    ++index;
  }
  if (obj) {
    if (auto* button = obj->GetComponent<engine::Button>()) button->SetInteractable(false);
    if (auto* animator = obj->GetComponent<engine::Animator>()) {
      animator->Rebind();
      animator->SetEnabled(true);
    }
  }
  int b = _balloonIndex;
  GameObject* balloon = At(balloons, b);
  // At has already ruled out a negative b, so the upper bounds are enough here.
  if (balloon && b < static_cast<int>(burstScale.size()) && b < static_cast<int>(growStep.size())) {
    engine::Transform& t = balloon->transform();
    engine::Vector3 s = t.localScale();
    if (s.x < burstScale[b]) {
      if (balloonFillingSound) balloonFillingSound->Play();
      // From the size reached so far; the tween it replaces stops here.
      engine::Tween::Kill(&t);
      // Skin 0 starts at 0.09 with a step of 0.07, so its first press aims at 0.16. A press during
      // the tween adds the step to the size shown at that moment, not to the earlier target.
      engine::Tween::Scale(t, {s.x + growStep[b], s.y + growStep[b], s.z}, kGrowSeconds)
          .SetEase(engine::Ease::OutElastic);
    } else {
      Burst(b);
    }
  } else {
    engine::Log::Errorf("balloonPumping: balloon ", b, " has no size limit or step");
  }
  StartRoutine(fun(obj));
}

void balloonPumping::Burst(int b) {
  SetShown(At(balloons, b), false);
  if (auto* blast = At(balloonBlastParticles, b)) blast->Play();
  if (balloonBlastSound) balloonBlastSound->Play();
  _balloonIndex = StoredBalloon();
  for (int i = 0; i < static_cast<int>(balloons.size()); ++i) {
    GameObject* balloon = balloons[i].get();
    if (!balloon) continue;
    balloon->SetActive(false);
    // The tween goes first, or it would keep writing over the restored scale.
    engine::Tween::Kill(&balloon->transform());
    balloon->transform().SetLocalScale(balloonSizes[i]);
  }
  SetShown(At(balloons, _balloonIndex), true);
  LoadAdGamePlay();
}

// Takes obj by value so that the coroutine owns its copy across the wait; a null one is passed
// over.
engine::Routine balloonPumping::fun(engine::Ref<GameObject> obj) {
  co_await engine::Seconds(kPumpRestSeconds);
  if (obj)
    if (auto* button = obj->GetComponent<engine::Button>()) button->SetInteractable(true);
}

void balloonPumping::LoadAdGamePlay() { adCountdown.CountEvent(); }

void balloonPumping::ChangeBalloon(int balloonIndex) {
  if (!ValidBalloon(balloonIndex)) {
    engine::Log::Errorf("balloonPumping: no balloon ", balloonIndex, " to choose");
    return;
  }
  unlock.Select(balloonIndex);
}

void balloonPumping::ApplySkin(int id) {
  for (int i = 0; i < static_cast<int>(SelectedIcons.size()); ++i)
    SetShown(SelectedIcons[i].get(), false);
  SetShown(At(SelectedIcons, id), true);
  // The scene starts again with the new balloon, under a fresh overlay.
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name(),
                                  engine::LoadSceneMode::Single);
  // Comes second, since a Single load replaces the scenes already loaded.
  engine::SceneManager::LoadScene(shell::kGameBarOverlayIndex, engine::LoadSceneMode::Additive);
}

void balloonPumping::UnlockBaloon() { unlock.OnReward(); }

void balloonPumping::loadNextScene() { shell::LoadSceneOrGoHome("Menu", "balloonPumping"); }

}  // namespace toys::balloons
