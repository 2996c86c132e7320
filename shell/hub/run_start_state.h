#pragma once
// The process-wide engine values that entries change and do not put back:
// the listener's pause flag, the screen's sleep timeout, the anti-aliasing
// setting and the 2D and 3D gravity. The run's values are remembered when
// the shell starts, and the home path puts them back (with time scale 1), so
// one entry's settings never leak into the hub or the next entry.
#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace shell {

struct SharedEngineState {
  bool listenerPause = false;
  int sleepTimeout = 0;
  int antiAliasing = 0;
  engine::Vector2 gravity2D;
  engine::Vector3 gravity3D;

  // The current engine's values.
  static SharedEngineState Read();
  // Writes these values into the current engine.
  void Apply() const;
  bool operator==(const SharedEngineState&) const = default;
};

// Remembers the current values as the run's start values; only the first
// call of an engine counts.
void RememberRunStartState(engine::Engine& engine);
// The remembered start values, or null before RememberRunStartState.
const SharedEngineState* RunStartState(engine::Engine& engine);
// Puts back the run's start values (when remembered) and sets the time scale
// to 1. The home path calls it.
void RestoreRunStartState();

}  // namespace shell
