/*
 * Handles touch, vibration and skin choice for the slime. On each touched frame Update copies
 * sliderCurrentValue to the bar until it is full, then plays the completion effect, and starts a
 * vibration routine whenever _isVibrate is set. A skin choice runs from ChangeSlim through unlock_
 * to its apply callback, applyTextureFun, which passes the skin's spring and damping to
 * MeshDeformer::instance and sets both flags again. The vibration steps also need a
 * StressReducerManager whose switch is on.
 */
#include "toys/tactile/slime/game_play_sctipt.h"

#include <algorithm>
#include <array>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "shell/data_controller.h"
#include "shell/vibration.h"
#include "toys/tactile/slime/mesh_deformer.h"

namespace slime {

namespace {
constexpr std::array<VibrationStep, 17> kSteps{{{30, 0.1f},
                                                {200, 0.1f},
                                                {20, 0.1f},
                                                {150, 0.1f},
                                                {200, 0.1f},
                                                {50, 0.1f},
                                                {20, 0.1f},
                                                {50, 0.05f},
                                                {200, 0.1f},
                                                {30, 0.1f},
                                                {40, 0.1f},
                                                {500, 0.1f},
                                                {30, 0.1f},
                                                {200, 0.1f},
                                                {30, 0.1f},
                                                {20, 0.1f},
                                                {50, 0.05f}}};
// The bar counts as full above this fill amount.
constexpr float kBarFull = 0.99f;
}  // namespace

bool gamePlaySctipt::VibrationFor(int index, VibrationStep& out) {
  // Casting the size to int keeps the comparison signed, so -1 is refused by the first test and 17
  // by the second; out is then left untouched.
  if (index < 0 || index >= static_cast<int>(kSteps.size())) return false;
  out = kSteps[static_cast<size_t>(index)];
  return true;
}

gamePlaySctipt::gamePlaySctipt() : unlock_(*this) {
  countdown.form = shell::GameplayAdCountdown::Form::Timed;
  countdown.placement = "Slimy_GamePlay";
  unlock_.kind = shell::UnlockFamily::Slim();
  unlock_.placement = "UnlockSlimTexture";
  unlock_.eventPrefix = "Slimy";
  // The callback holds this, so the controller must stay at one address for as long as unlock_ can
  // call it.
  unlock_.apply = [this](int i) { applyTextureFun(i); };
}

void gamePlaySctipt::Awake() { instance = this; }

void gamePlaySctipt::OnDestroy() {
  // Clears the pointer only if it still names this object, so a controller that took over in its
  // own Awake stays registered.
  if (instance.get() == this) instance = nullptr;
}

int gamePlaySctipt::skinCount() const {
  // The shortest list sets the count, so an accepted index is valid in all three: 3 textures, 3
  // springs and 2 dampings give 2 skins.
  return static_cast<int>(std::min({textures.size(), springForces.size(), dampingForces.size()}));
}

void gamePlaySctipt::Start() {
  isbarCompleted = true;
  _isVibrate = true;
  // The icon list is handed over here and not in the constructor because the scene fills AdIcons
  // after construction; it must come before HideUnlockedIcons.
  unlock_.watchAdIcons = AdIcons;
  unlock_.HideUnlockedIcons();
}

void gamePlaySctipt::Update() {
  if (engine::Input::touchCount() > 0) {
    if (auto* bar = slider.get()) {
      // Tests the fill left by an earlier frame. Writing 0.995 over 0.4 therefore completes
      // nothing yet; the next touched frame takes the other branch, and from then on the bar
      // ignores sliderCurrentValue.
      if (bar->fillAmount() <= kBarFull) {
        bar->SetFillAmount(sliderCurrentValue);
      } else if (isbarCompleted) {
        isbarCompleted = false;
        // The device's own vibration; this platform records it only.
        shell::Vibration::Vibrate(completionVibrationMs);
        if (auto* p = completionParticles.get()) p->Play();
      }
    }
    // _isVibrate is the gate that keeps a held touch from starting a new routine on each frame
    // while a step is still waiting.
    if (_isVibrate && StressReducerManager::instance && StressReducerManager::instance->_canVibrate)
      StartRoutine(VibrationRoutine());
  }
  countdown.Tick();
}

engine::Routine gamePlaySctipt::VibrationRoutine() {
  _isVibrate = false;
  VibrationStep step;
  // Leaving here keeps _isVibrate false, so an index with no pattern is not tried again until a
  // skin is applied.
  if (!VibrationFor(_textureIndex, step)) co_return;
  shell::Vibration::Vibrate(step.milliseconds);
  co_await engine::Seconds(step.wait);
  _isVibrate = true;
}

engine::Routine gamePlaySctipt::vibrateFun_IOS() { co_await engine::Seconds(0.01); }

void gamePlaySctipt::ChangeSlim(int slimIndex) {
  if (slimIndex < 0 || slimIndex >= skinCount()) {
    engine::Log::Errorf("gamePlaySctipt: there is no slime skin ", slimIndex, " (", skinCount(),
                        " skins); the skin is unchanged");
    return;
  }
  unlock_.Select(slimIndex);
  // Keeps the index that unlock_ remembered so UnlockSlim can hand it back before granting the
  // reward; a negative one leaves SlimId as it was.
  if (unlock_.rememberedIndex >= 0) SlimId = unlock_.rememberedIndex;
}

void gamePlaySctipt::UnlockSlim() {
  unlock_.rememberedIndex = SlimId;
  unlock_.OnReward();
}

void gamePlaySctipt::applyTextureFun(int index) {
  // Checked again because the unlock callback and direct callers get here without passing through
  // ChangeSlim.
  if (index < 0 || index >= skinCount()) {
    engine::Log::Errorf("gamePlaySctipt: there is no slime skin ", index,
                        "; the skin is unchanged");
    return;
  }
  _isVibrate = true;
  // The bar's fill is not reset, so if it is already full the completion effect plays again on the
  // next touched frame.
  isbarCompleted = true;
  _textureIndex = index;
  if (MeshDeformer* deformer = MeshDeformer::instance.get()) {
    deformer->springForce = springForces[static_cast<size_t>(index)];
    deformer->damping = dampingForces[static_cast<size_t>(index)];
  }
  const engine::TexturePtr& texture = textures[static_cast<size_t>(index)];
  if (material) material->SetMainTexture(texture);
  if (skyboxMaterial) {
    skyboxMaterial->SetMainTexture(texture);
    skyboxMaterial->SetTexture("_EmissionMap", texture);
  }
}

void gamePlaySctipt::btnVibrate() {
  // Update reads this flag only before starting a step, so a step already waiting still runs to
  // its end.
  if (auto* m = StressReducerManager::instance.get()) m->_canVibrate = !m->_canVibrate;
}

void StressReducerManager::Awake() {
  instance = this;
  _canVibrate = true;
}

void StressReducerManager::Start() { _canVibrate = true; }

void StressReducerManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

}  // namespace slime
