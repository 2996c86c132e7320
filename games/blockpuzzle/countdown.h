#pragma once
// The countdown the game's clock and the help's demonstration clock both run
// on: from `timeRemaining` down in ticks of 0.1 s (kept on a grid of a
// thousandth, so 600 ticks end a minute exactly), the bar filled to the part of
// `MaxTimeCounter` that is left. What happens at zero is the clock's own.
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace blockpuzzle {

class CountdownBlockPuzzle : public engine::Behaviour {
 public:
  int MaxTimeCounter = 60;
  float timeRemaining = 60;
  engine::Ref<engine::Image> imageProgress;

  void ElapseTimer();
  void SetTimeSlider(float remaining);
  void AddSeconds(float secondsToAdd);
  void PauseTimer();
  void ResumeTimer();
  int GetRemainingTime() const { return static_cast<int>(timeRemaining); }
  void SetTime(float timeSeconds) { timeRemaining = timeSeconds; }
  bool isTicking() const { return IsInvoking("ElapseTimer"); }

 protected:
  // The bar stops filling at zero; the clock may do more.
  virtual void OnRanOut() {}
};

}  // namespace blockpuzzle
