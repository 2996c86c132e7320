#pragma once
// ShowHidable: the base of every panel of the sorting games. A panel is
// visible while its own object is active. Show and Hide move it through the
// four show states in order (Hide -> ShowAnimation -> Show -> HideAnimation
// -> Hide); with an animator and `animate` set, each waits until the
// animator's first layer stands in the "Show" (or "Hide") state at a
// normalised time of 0.99 or more. The dependent objects are shown when the
// panel's object is enabled and hidden when it is disabled.
#include <functional>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "games/sorting/kit/enums.h"
#include "games/sorting/kit/simple_routine.h"

namespace sortkit {

template <typename Copy>
class ShowHidableT : public engine::Behaviour {
 public:
  using ShowState = typename KitEnums<Copy>::ShowState;

  // Raised with the panel and its new visibility whenever it changes.
  engine::Event<ShowHidableT*, bool> ShowStateChanged;

  // Authored: the panel's animator (optional) and the objects shown and
  // hidden with it.
  engine::Ref<engine::Animator> anim;
  std::vector<engine::Ref<engine::GameObject>> dependObjects;

  // The animator states the panel plays.
  static constexpr const char* kShowStateName = "Show";
  static constexpr const char* kHideStateName = "Hide";

  virtual bool Showing() const { return gameObject().activeSelf(); }
  virtual ShowState CurrentShowState() const { return currentShowState; }

  // Shows the panel; `completed` runs once it is fully shown. Rejected (an
  // error in the log, nothing changes) while the panel is showing.
  virtual void Show(bool animate = true, Callback completed = {});
  // Hides the panel; `completed` runs once it is fully hidden. Rejected while
  // the panel is hidden.
  virtual void Hide(bool animate = true, Callback completed = {});
  // For authored buttons: an animated hide.
  void Exit() { Hide(true, {}); }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual void OnShowCompleted() {}
  virtual void OnHideCompleted() {}

  void SetShowing(bool value);
  void SetCurrentShowState(ShowState state);
  // The class name used in log lines ("PopUpPanel", "LoadingPanelColorSort").
  virtual const char* PanelKind() const { return "ShowHidable"; }

  ShowState currentShowState = ShowState::Hide;

 private:
  void WaitForState(const char* state, Callback done);
  std::string LogName() const;
};

extern template class ShowHidableT<BallSortCopy>;
extern template class ShowHidableT<ColorSortCopy>;

}  // namespace sortkit
