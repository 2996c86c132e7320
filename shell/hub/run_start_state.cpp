/*
 * Keeps one snapshot of shared engine values per engine and writes it back on request. The
 * snapshot lives in an engine service whose constructor does the reading, so the moment of the
 * first request decides what is remembered. That request therefore has to come before an entry
 * changes the values.
 */
#include "shell/hub/run_start_state.h"

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/light.h"
#include "engine/time/time.h"

namespace shell {
namespace {

// Made once per engine: it reads the values as they are when it is made.
class RunStartValues : public engine::Service {
 public:
  explicit RunStartValues(engine::Engine&) : values(SharedEngineState::Read()) {}
  SharedEngineState values;
};

}  // namespace

// Read and Apply must cover the same fields; one added to only one of them would not be restored.
SharedEngineState SharedEngineState::Read() {
  SharedEngineState s;
  s.listenerPause = engine::AudioListener::pause();
  s.sleepTimeout = engine::Screen::sleepTimeout();
  s.antiAliasing = engine::QualitySettings::antiAliasing();
  s.gravity2D = engine::Physics2D::gravity();
  s.gravity3D = engine::Physics::gravity();
  return s;
}

void SharedEngineState::Apply() const {
  engine::AudioListener::SetPause(listenerPause);
  engine::Screen::SetSleepTimeout(sleepTimeout);
  engine::QualitySettings::SetAntiAliasing(antiAliasing);
  engine::Physics2D::SetGravity(gravity2D);
  engine::Physics::SetGravity(gravity3D);
}

void RememberRunStartState(engine::Engine& engine) { engine.GetService<RunStartValues>(); }

const SharedEngineState* RunStartState(engine::Engine& engine) {
  // Looks without creating: making the service here would record values an entry may have changed
  // already as the start values.
  auto* s = engine.FindService<RunStartValues>();
  return s ? &s->values : nullptr;
}

void RestoreRunStartState() {
  // Without a snapshot the shared values stay as they are, but time still runs at normal speed
  // afterwards.
  if (const SharedEngineState* start = RunStartState(engine::Engine::Current())) start->Apply();
  engine::Time::SetTimeScale(1);
}

}  // namespace shell
