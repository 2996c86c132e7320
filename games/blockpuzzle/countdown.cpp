/*
 * Counts time down through a repeating invoke, which doubles as the record of whether the clock is
 * ticking.
 */
#include "games/blockpuzzle/countdown.h"

#include <algorithm>
#include <cmath>

namespace blockpuzzle {

void CountdownBlockPuzzle::ResumeTimer() {
  // A second invoke would make the time run twice as fast.
  if (isTicking()) return;
  InvokeRepeating(
      "ElapseTimer", [this] { ElapseTimer(); }, 0.1f, 0.1f);
}

void CountdownBlockPuzzle::PauseTimer() { CancelInvoke("ElapseTimer"); }

void CountdownBlockPuzzle::ElapseTimer() {
  timeRemaining = std::round((timeRemaining - 0.1f) * 1000.f) / 1000.f;
  SetTimeSlider(timeRemaining);
}

void CountdownBlockPuzzle::SetTimeSlider(float remaining) {
  // Ticks go on below zero, calling OnRanOut each time, until PauseTimer is called.
  if (remaining <= 0) {
    OnRanOut();
    return;
  }
  if (imageProgress && MaxTimeCounter > 0) imageProgress->SetFillAmount(remaining / MaxTimeCounter);
}

void CountdownBlockPuzzle::AddSeconds(float secondsToAdd) {
  // The bar is not redrawn here; it follows at the next tick.
  timeRemaining = std::clamp(timeRemaining + secondsToAdd, 0.0f, float(MaxTimeCounter));
}

}  // namespace blockpuzzle
