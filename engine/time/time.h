#pragma once
// Time of the current engine: scaled and unscaled, fixed step, time scale.
#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime();  // scaled; the fixed step inside FixedUpdate
  static float unscaledDeltaTime();
  static float time();  // scaled seconds since start
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float dt);
  static float fixedTime();
  static float timeScale();
  static void SetTimeScale(float scale);  // 0 freezes scaled time and fixed steps
  static float maximumDeltaTime();
  static uint64_t frameCount();
  static bool inFixedTimeStep();
};

}  // namespace engine
