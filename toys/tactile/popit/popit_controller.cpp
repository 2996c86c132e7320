/*
 * Runs a two-sided blend-shape pop-it. BlendNuts presses the bubble under the pointer and counts
 * it; when the count reaches the side's total, Flip turns the object over and ResetSide makes the
 * other side current. blendIndexCount, popitSideIndex and isRotating hold the progress, and
 * tweens_ keeps the running motion so it can be stopped. AssignPopItData must have filled a side's
 * renderers before its presses count, and enabling the object starts again from side 0.
 */
#include "toys/tactile/popit/popit_controller.h"

#include <algorithm>

#include "engine/log/log.h"

namespace toys {

using engine::Ease;
using engine::SkinnedMeshRenderer;
using engine::Tween;
using engine::TweenHandle;

shell::GameplayAdCountdown PopItFlipCountdown() {
  shell::GameplayAdCountdown c;
  c.form = shell::GameplayAdCountdown::Form::PopItFlips;
  c.placement = kPopItGamePlayPlacement;
  return c;
}

int PopItController::interAdShowCount() { return PopItFlipCountdown().adCount(); }
bool PopItController::isInterAdShow() { return PopItFlipCountdown().isLoadAd(); }

int PopItController::SideCount(int side) const {
  // A missing side counts as zero bubbles, which makes BlendNuts turn presses away.
  if (side < 0 || side >= static_cast<int>(NutsData.size())) return 0;
  return static_cast<int>(NutsData[side].skinnedMeshRenderers.size());
}

void PopItController::SetWeights(int side, float weight) {
  if (side < 0 || side >= static_cast<int>(NutsData.size())) return;
  for (auto& bubble : NutsData[side].skinnedMeshRenderers) {
    if (!bubble) continue;
    bubble->SetBlendShapeWeight(0, weight);
    bubble->SetBlendShapeWeight(1, weight);
  }
}

void PopItController::ShowSide(int side, bool show) {
  if (side < 0 || side >= static_cast<int>(NutsData.size())) return;
  if (engine::GameObject* nuts = NutsData[side].Nuts.get()) nuts->SetActive(show);
}

void PopItController::StopMotion() {
  // A flip may be stopped halfway, so the flag and the scale, which the flip raises to 1.2, are
  // put back here. The rotation is left to OnEnable.
  for (TweenHandle& t : tweens_) t.Kill();
  tweens_.clear();
  isRotating = false;
  transform().SetLocalScale({1, 1, 1});
}

void PopItController::OnEnable() {
  // Motion stops first, so that no running tween writes over the weights and rotation reset below.
  StopMotion();
  blendIndexCount = 0;
  ShowSide(0, true);
  ShowSide(1, false);
  SetWeights(0, 0);
  SetWeights(1, 0);
  transform().SetLocalRotation(engine::Quaternion::Identity());
  popitSideIndex = 0;
}

void PopItController::OnDisable() { StopMotion(); }

void PopItController::BlendNuts(engine::BaseEventData* eventData) {
  if (isRotating || !eventData) return;
  auto* pointer = dynamic_cast<engine::PointerEventData*>(eventData);
  if (!pointer) return;
  engine::GameObject* entered = pointer->pointerEnter.get();
  SkinnedMeshRenderer* bubble =
      entered ? entered->GetComponentInChildren<SkinnedMeshRenderer>() : nullptr;
  if (!bubble) return;
  if (blendIndexCount >= SideCount(popitSideIndex)) return;
  // A finished press rests at exactly 100, the tween's end value, so the bubble is not counted
  // again until its side is reset.
  if (bubble->GetBlendShapeWeight(0) == 100) return;

  std::erase_if(tweens_, [](const TweenHandle& t) { return !t.IsActive(); });
  // The tweens outlive this call, so they hold a checked reference in case the bubble is destroyed
  // meanwhile.
  engine::Ref<SkinnedMeshRenderer> ref(bubble);
  auto weight = [ref](int shape) {
    return [ref, shape] { return ref ? ref->GetBlendShapeWeight(shape) : 0.f; };
  };
  auto set_weight = [ref](int shape) {
    return [ref, shape](float v) {
      if (ref) ref->SetBlendShapeWeight(shape, v);
    };
  };
  // Two stages: flat in 0.02 s, then a 0.25 s settle started on completion. Both handles go into
  // tweens_ so StopMotion reaches them.
  tweens_.push_back(Tween::To<float>(weight(0), set_weight(0), 100.f, 0.02f)
                        .SetEase(Ease::OutQuad)
                        .SetTarget(this)
                        .OnComplete([this, weight, set_weight] {
                          tweens_.push_back(Tween::To<float>(weight(1), set_weight(1), 100.f, 0.25f)
                                                .SetEase(Ease::OutQuad)
                                                .SetTarget(this));
                        }));
  // Counted when the press starts, not when its animation ends.
  blendIndexCount += 1;
  if (PopItAudioSource && !PopItAudioClips.empty() && PopItAudioClips[0])
    PopItAudioSource->PlayOneShot(PopItAudioClips[0]);
  if (blendIndexCount >= SideCount(popitSideIndex)) Flip();
}

void PopItController::Flip() {
  isRotating = true;
  // The hidden side must be visible before the turn brings it round.
  ShowSide(1 - popitSideIndex, true);
  engine::Transform& t = transform();
  engine::Vector3 turn =
      popitSideIndex == 0 ? engine::Vector3{0, 180, 0} : engine::Vector3{0, 0, 0};
  // Grow, turn and shrink take 0.5 s each, so ResetSide runs after 1.5 s, long after the last
  // bubble's 0.27 s press has ended.
  tweens_.push_back(
      Tween::Scale(t, 1.2f, 0.5f).SetEase(Ease::OutQuad).SetTarget(this).OnComplete([this, turn] {
        tweens_.push_back(Tween::LocalRotate(transform(), turn, 0.5f)
                              .SetEase(Ease::InOutQuad)
                              .SetTarget(this)
                              .OnComplete([this] {
                                tweens_.push_back(Tween::Scale(transform(), 1.f, 0.5f)
                                                      .SetEase(Ease::OutQuad)
                                                      .SetTarget(this)
                                                      .OnComplete([this] { ResetSide(); }));
                              }));
      }));
}

void PopItController::ResetSide() {
  blendIndexCount = 0;
  // Hiding and clearing apply to the side just finished, so they come before popitSideIndex
  // changes.
  ShowSide(popitSideIndex, false);
  SetWeights(popitSideIndex, 0);
  popitSideIndex = popitSideIndex == 0 ? 1 : 0;
  isRotating = false;
  PopItFlipCountdown().CountEvent();
}

void PopItController::AssignPopItData() {
  if (index < 0) {
    engine::Log::Errorf("PopItController: no side ", index, " to fill");
    return;
  }
  // Index 1 on an empty list makes two sides, with side 0 left blank.
  if (static_cast<int>(NutsData.size()) <= index) NutsData.resize(index + 1);
  PopItData& side = NutsData[index];
  side.skinnedMeshRenderers.clear();
  engine::GameObject* nuts = side.Nuts.get();
  if (!nuts) return;
  // `true` includes inactive objects, so a hidden side can be filled too.
  std::vector<SkinnedMeshRenderer*> found =
      nuts->GetComponentsInChildren<SkinnedMeshRenderer>(true);
  // Capped at the number of direct children: 12 renderers under 10 children keep the first 10.
  int n = std::min(static_cast<int>(found.size()), nuts->transform().childCount());
  for (int i = 0; i < n; ++i) side.skinnedMeshRenderers.push_back(found[i]);
}

}  // namespace toys
