/*
 * Gives static access to the current engine's time. Getters look the engine up on each call and
 * narrow its values to float where they return one; the two setters check their argument and then
 * write straight into the engine's state.
 */
#include "engine/time/time.h"

#include "engine/core/engine.h"
#include "engine/core/engine_impl.h"
#include "engine/log/log.h"

namespace engine {
namespace {
const TimeState& T() { return Engine::Current().time(); }
}  // namespace

float Time::deltaTime() { return static_cast<float>(T().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(T().unscaledDeltaTime); }
float Time::time() { return static_cast<float>(T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
// Comes from the engine's clock, not from the TimeState the other getters read.
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current().clock()); }
float Time::fixedDeltaTime() { return static_cast<float>(T().fixedDeltaTime); }
void Time::SetFixedDeltaTime(float dt) {
  // A zero or negative step is logged and the current step stays.
  if (dt <= 0) {
    Log::Errorf("Time: fixed step must be positive, got ", dt);
    return;
  }
  Engine::Current().impl_->time_.fixedDeltaTime = dt;
}
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::timeScale() { return static_cast<float>(T().timeScale); }
void Time::SetTimeScale(float scale) {
  // Written as a negation so that NaN is refused too; zero is allowed.
  if (!(scale >= 0)) {
    Log::Errorf("Time: time scale must be zero or positive, got ", scale);
    return;
  }
  Engine::Current().impl_->time_.timeScale = scale;
}
float Time::maximumDeltaTime() { return static_cast<float>(T().maximumDeltaTime); }
uint64_t Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }

}  // namespace engine
