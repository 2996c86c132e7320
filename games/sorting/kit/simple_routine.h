#pragma once
// SimpleRoutine: a helper component that runs one kind of routine for its
// caller (a wait, a per-frame loop, an eased or constant-speed motion, a
// sequence) and, with AutoDestruct, removes itself when that routine ends.
//
// Instance operations start the routine on the helper. Their finishing step
// first calls the caller's callback (when one was given) and then, with
// AutoDestruct, removes the helper: its own object when it made one, else
// only the helper component. The removal takes effect at the end of the
// frame, since the helper cannot be torn down from inside its own routine.
// Stopping or deactivating the object that carries the helper ends its
// routines without any callback.
//
// The static bodies (names ending in Enumerator, and MergeSequence) are plain
// routines a caller may await inside its own routine. Every body takes its
// first step at once when started and reads the scaled frame time.
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "games/sorting/kit/copies.h"

namespace sortkit {

using Callback = std::function<void()>;
using Predicate = std::function<bool()>;
using FloatCallback = std::function<void(float)>;
using SpeedFunction = std::function<float(float)>;
using PointCallback = std::function<void(engine::Vector3)>;
using RotationCallback = std::function<void(engine::Quaternion)>;

template <typename Copy>
class SimpleRoutineT : public engine::Behaviour {
 public:
  // Adds a helper to `go` when it is a live object; otherwise makes a new
  // object named after the helper's class in the active scene, and marks it
  // as the helper's own.
  static SimpleRoutineT* Create(engine::GameObject* go, bool autoDestruct);

  bool IsMineObject() const { return is_mine_object_; }
  bool AutoDestruct = false;

  engine::RoutineHandle Delay(float delay, Callback onFinished);
  static engine::Routine DelayEnumerator(float delay, Callback onFinished);

  engine::RoutineHandle WaitUntil(Predicate condition, Callback action);
  static engine::Routine WaitUntilEnumerator(Predicate condition, Callback completed);

  engine::RoutineHandle CallRoutineForEveryFrame(Predicate terminateFunc, Callback frameFunction,
                                                 Callback onFinished);
  static engine::Routine CallRoutineForEveryFrameEnumerator(Predicate terminateFunc,
                                                            Callback frameFunction,
                                                            Callback onFinished);

  // v starts at startNormalized and eases toward targetNormalized; the
  // routine ends once v reaches 1 (so callers aim beyond 1).
  engine::RoutineHandle LerpNormalized(FloatCallback onCallOnFrame, Callback onFinished,
                                       float lerpSpeed, float startNormalized,
                                       float targetNormalized);
  static engine::Routine LerpNormalizedEnumerator(FloatCallback onCallOnFrame, Callback onFinished,
                                                  float lerpSpeed, float startNormalized,
                                                  float targetNormalized);

  // Runs `routine` to its end, then finishes.
  engine::RoutineHandle Routine(engine::Routine routine, Callback completed);
  static engine::Routine RoutineEnumerator(engine::Routine routine, Callback completed);

  // Runs the routines one after another, waiting delayBetween scaled
  // seconds after each one (the last included) when it is above 0.
  static engine::Routine MergeSequence(std::vector<engine::Routine> routines, Callback completed,
                                       float delayBetween);

  // Constant-speed moves of a number, of a point and of a rotation.
  engine::RoutineHandle MoveTowards(float start, float end, FloatCallback onCallOnFrame,
                                    Callback onFinished, float speed);
  engine::RoutineHandle MoveTowards(float start, float end, FloatCallback onCallOnFrame,
                                    Callback onFinished, SpeedFunction speed);
  engine::RoutineHandle MoveTowards(engine::Vector3 start, engine::Vector3 end,
                                    PointCallback onFrame, Callback onFinished, float speed);
  engine::RoutineHandle MoveTowards(engine::Quaternion start, engine::Quaternion end,
                                    RotationCallback onFrame, Callback onFinished,
                                    float normalizedSpeed);
  static engine::Routine MoveTowardsEnumerator(float start, float end, FloatCallback onCallOnFrame,
                                               Callback onFinished, float speed);
  // A missing speed function counts as one that answers 1.
  static engine::Routine MoveTowardsEnumerator(float start, float end, FloatCallback onCallOnFrame,
                                               Callback onFinished, SpeedFunction speed);

  // Like MoveTowards for angles in degrees, taking the shorter way.
  engine::RoutineHandle MoveTowardsAngle(float start, float end, FloatCallback onCallOnFrame,
                                         Callback onFinished, float speed);
  static engine::Routine MoveTowardsAngleEnumerator(float start, float end,
                                                    FloatCallback onCallOnFrame,
                                                    Callback onFinished, float speed);

  // Stops every routine of the helper and removes it as at a finish.
  void StopRoutineManually();

 private:
  // The finishing step of the instance operations.
  Callback Finish(Callback callback);
  void RemoveSelf();
  engine::RoutineHandle Begin(engine::Routine routine);

  bool is_mine_object_ = false;
  bool removed_ = false;
};

extern template class SimpleRoutineT<BallSortCopy>;
extern template class SimpleRoutineT<ColorSortCopy>;

}  // namespace sortkit
