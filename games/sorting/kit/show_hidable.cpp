/*
 * Moves a panel between hidden and shown, with an optional animation on each side. Show and Hide
 * change the state, which switches the panel's object on or off, then play an animator state and
 * leave a SimpleRoutine on the same object to poll for its end. Without an animation the whole
 * change, callback included, happens inside the call.
 */
#include "games/sorting/kit/show_hidable.h"

#include <string>
#include <utility>

#include "engine/log/log.h"

namespace sortkit {

template <typename Copy>
std::string ShowHidableT<Copy>::LogName() const {
  return ClassName<Copy>(PanelKind()) + " '" + gameObject().name() + "'";
}

template <typename Copy>
void ShowHidableT<Copy>::SetShowing(bool value) {
  // Comparing with the object's real state keeps the event to actual changes: going from
  // ShowAnimation to Show raises nothing, as the object is already active.
  if (gameObject().activeSelf() == value) return;
  gameObject().SetActive(value);
  ShowStateChanged.Invoke(this, value);
}

template <typename Copy>
void ShowHidableT<Copy>::SetCurrentShowState(ShowState state) {
  if (state == currentShowState) return;
  currentShowState = state;
  // HideAnimation matches neither branch on purpose: the object has to stay active while its hide
  // animation plays.
  if (state == ShowState::ShowAnimation || state == ShowState::Show)
    SetShowing(true);
  else if (state == ShowState::Hide)
    SetShowing(false);
}

template <typename Copy>
void ShowHidableT<Copy>::WaitForState(const char* state, Callback done) {
  // The lambda holds a Ref so it can notice that the animator has gone. The state name is captured
  // as a bare pointer, so it must outlive the wait, as the two class constants do.
  engine::Ref<engine::Animator> animator = anim;
  auto* helper = SimpleRoutineT<Copy>::Create(&gameObject(), true);
  helper->WaitUntil(
      [animator, state] {
        if (!animator) return false;
        engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        // The name is tested along with the time, so the end of some other state does not count as
        // the finish.
        return info.IsName(state) && info.normalizedTime >= 0.99f;
      },
      std::move(done));
}

template <typename Copy>
void ShowHidableT<Copy>::Show(bool animate, Callback completed) {
  if (Showing()) {
    engine::Log::Errorf(LogName(), ": Show is not allowed while the panel is showing");
    return;
  }
  // This activates the object, which has to come before the animation is played and the waiting
  // routine is started on it.
  SetCurrentShowState(ShowState::ShowAnimation);
  engine::Ref<ShowHidableT> self(this);
  // The caller's callback comes last, so it sees the panel in its final state and may hide it
  // again. If the panel is gone by then, nothing runs.
  auto finish = [self, completed = std::move(completed)] {
    if (!self) return;
    self->SetCurrentShowState(ShowState::Show);
    self->OnShowCompleted();
    if (completed) completed();
  };
  if (animate && anim && anim->hasController()) {
    anim->Play(kShowStateName, 0);
    WaitForState(kShowStateName, std::move(finish));
  } else {
    finish();
  }
}

template <typename Copy>
void ShowHidableT<Copy>::Hide(bool animate, Callback completed) {
  // Only visibility is checked, so a panel still in its show animation may be hidden.
  if (!Showing()) {
    engine::Log::Errorf(LogName(), ": Hide is not allowed while the panel is hidden");
    return;
  }
  SetCurrentShowState(ShowState::HideAnimation);
  engine::Ref<ShowHidableT> self(this);
  if (animate && anim && anim->hasController()) {
    anim->Play(kHideStateName, 0);
    WaitForState(kHideStateName, [self, completed = std::move(completed)] {
      if (!self) return;
      // The object is inactive from here on, so the callback below may call Show again without
      // being rejected.
      self->SetCurrentShowState(ShowState::Hide);
      self->OnHideCompleted();
      if (completed) completed();
    });
  } else {
    SetCurrentShowState(ShowState::Hide);
    if (completed) completed();
  }
}

template <typename Copy>
void ShowHidableT<Copy>::OnEnable() {
  for (auto& obj : dependObjects)
    if (obj) obj->SetActive(true);
}

template <typename Copy>
void ShowHidableT<Copy>::OnDisable() {
  for (auto& obj : dependObjects)
    if (obj) obj->SetActive(false);
}

template class ShowHidableT<BallSortCopy>;
template class ShowHidableT<ColorSortCopy>;

}  // namespace sortkit
