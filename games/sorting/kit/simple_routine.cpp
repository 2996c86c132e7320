/*
 * Runs delays, condition waits, frame loops and gradual value changes as coroutines on a helper
 * component. Create puts the helper on an object; each method that returns a handle wraps the
 * caller's callback with Finish, builds the matching enumerator and starts it through Begin. When
 * the enumerator calls that wrapper, the caller's callback runs first and the helper then removes
 * itself if AutoDestruct is set. The enumerators and MergeSequence call the callback they are
 * given as it stands, so used directly they do not remove the helper.
 */
#include "games/sorting/kit/simple_routine.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace sortkit {

template <typename Copy>
SimpleRoutineT<Copy>* SimpleRoutineT<Copy>::Create(engine::GameObject* go, bool autoDestruct) {
  bool mine = false;
  // A host that is about to be destroyed would take the helper and its routine with it, so it is
  // treated like no host at all and a new object is made.
  if (!go || go->destroy_pending()) {
    engine::Engine& e = engine::Engine::Current();
    // The kept scene is the fallback for when no scene is active.
    engine::Scene* scene = e.activeScene() ? e.activeScene() : &e.keptScene();
    go = &scene->Create(ClassName<Copy>("SimpleRoutine"));
    mine = true;
  }
  auto& helper = go->AddComponent<SimpleRoutineT>();
  // RemoveSelf reads this to decide between destroying the whole object and destroying only the
  // component; a caller's own object must survive.
  helper.is_mine_object_ = mine;
  helper.AutoDestruct = autoDestruct;
  return &helper;
}

template <typename Copy>
Callback SimpleRoutineT<Copy>::Finish(Callback callback) {
  // The callback may destroy the helper or its object, so the helper is held by Ref and tested
  // again after the callback has run.
  engine::Ref<SimpleRoutineT> self(this);
  return [self, callback = std::move(callback)] {
    if (callback) callback();
    if (self && self->AutoDestruct) self->RemoveSelf();
  };
}

template <typename Copy>
void SimpleRoutineT<Copy>::RemoveSelf() {
  // A callback may itself call StopRoutineManually, after which Finish gets here a second time;
  // the flag makes the repeat do nothing.
  if (removed_) return;
  removed_ = true;
  if (is_mine_object_)
    engine::Object::Destroy(&gameObject());
  else
    engine::Object::Destroy(this);
}

// Starting the routine on this component ties it to the helper, which is what lets
// StopRoutineManually end it.
template <typename Copy>
engine::RoutineHandle SimpleRoutineT<Copy>::Begin(engine::Routine routine) {
  return StartRoutine(std::move(routine));
}

template <typename Copy>
void SimpleRoutineT<Copy>::StopRoutineManually() {
  // Routines are stopped before the removal, so the callback of an unfinished one is not called.
  StopAllRoutines();
  RemoveSelf();
}

// ---- waits and loops -------------------------------------------------------

template <typename Copy>
engine::RoutineHandle SimpleRoutineT<Copy>::Delay(float delay, Callback onFinished) {
  return Begin(DelayEnumerator(delay, Finish(std::move(onFinished))));
}

template <typename Copy>
engine::Routine SimpleRoutineT<Copy>::DelayEnumerator(float delay, Callback onFinished) {
  co_await engine::Seconds(delay);
  if (onFinished) onFinished();
}

template <typename Copy>
engine::RoutineHandle SimpleRoutineT<Copy>::WaitUntil(Predicate condition, Callback action) {
  return Begin(WaitUntilEnumerator(std::move(condition), Finish(std::move(action))));
}

template <typename Copy>
engine::Routine SimpleRoutineT<Copy>::WaitUntilEnumerator(Predicate condition, Callback completed) {
  // Calling an empty function object would throw, so the routine ends here instead, without
  // running the completion callback.
  if (!condition) {
    engine::Log::Error(ClassName<Copy>("SimpleRoutine") + ": WaitUntil needs a condition");
    co_return;
  }
  // Until tests the condition at once, so a condition already true finishes now.
  co_await engine::Until(condition);
  if (completed) completed();
}

template <typename Copy>
engine::RoutineHandle SimpleRoutineT<Copy>::CallRoutineForEveryFrame(Predicate terminateFunc,
                                                                     Callback frameFunction,
                                                                     Callback onFinished) {
  return Begin(CallRoutineForEveryFrameEnumerator(
      std::move(terminateFunc), std::move(frameFunction), Finish(std::move(onFinished))));
}

template <typename Copy>
engine::Routine SimpleRoutineT<Copy>::CallRoutineForEveryFrameEnumerator(Predicate terminateFunc,
                                                                         Callback frameFunction,
                                                                         Callback onFinished) {
  if (!terminateFunc) {
    engine::Log::Error(ClassName<Copy>("SimpleRoutine") +
                       ": CallRoutineForEveryFrame: the terminate action is required");
    co_return;
  }
  // The test comes before the frame function, so a condition that is true from the start means no
  // frame call at all. If it turns true after three frames, the frame function has run three
  // times.
  while (!terminateFunc()) {
    if (frameFunction) frameFunction();
    co_await engine::NextFrame();
  }
  if (onFinished) onFinished();
}

// ---- eased approach --------------------------------------------------------

template <typename Copy>
engine::RoutineHandle SimpleRoutineT<Copy>::LerpNormalized(FloatCallback onCallOnFrame,
                                                           Callback onFinished, float lerpSpeed,
                                                           float startNormalized,
                                                           float targetNormalized) {
  return Begin(LerpNormalizedEnumerator(std::move(onCallOnFrame), Finish(std::move(onFinished)),
                                        lerpSpeed, startNormalized, targetNormalized));
}

template <typename Copy>
engine::Routine SimpleRoutineT<Copy>::LerpNormalizedEnumerator(FloatCallback onCallOnFrame,
                                                               Callback onFinished, float lerpSpeed,
                                                               float startNormalized,
                                                               float targetNormalized) {
  float v = startNormalized;
  for (;;) {
    // Clamping keeps one long frame from carrying the value past the target. At speed 5 and a
    // frame of 0.02 seconds, k is 0.1, so each frame closes a tenth of the remaining gap.
    float k = engine::mathf::Clamp01(lerpSpeed * engine::Time::deltaTime());
    v = v + (targetNormalized - v) * k;
    // The loop ends when the value reaches 1, not when it reaches the target. The steps shrink as
    // the gap does, so from a start below 1 a target above 1 is what carries the value across:
    // with target 1.1 and k 0.1 it goes 0, 0.11, 0.209 and on. A target below 1 keeps the loop
    // running until it is stopped.
    if (v >= 1.f) {
      // Reports exactly 1, since the value itself may have gone beyond it.
      if (onCallOnFrame) onCallOnFrame(1.f);
      if (onFinished) onFinished();
      co_return;
    }
    if (onCallOnFrame) onCallOnFrame(v);
    co_await engine::NextFrame();
  }
}

// ---- nesting and sequences -------------------------------------------------

template <typename Copy>
engine::RoutineHandle SimpleRoutineT<Copy>::Routine(engine::Routine routine, Callback completed) {
  return Begin(RoutineEnumerator(std::move(routine), Finish(std::move(completed))));
}

template <typename Copy>
engine::Routine SimpleRoutineT<Copy>::RoutineEnumerator(engine::Routine routine,
                                                        Callback completed) {
  co_await std::move(routine);
  if (completed) completed();
}

template <typename Copy>
engine::Routine SimpleRoutineT<Copy>::MergeSequence(std::vector<engine::Routine> routines,
                                                    Callback completed, float delayBetween) {
  // The routines run one after another, and the vector is a by-value parameter, so the references
  // stay valid across the waits. The pause follows each routine, the last included: two routines
  // with a delay of 0.5 add one second before the completion callback.
  for (engine::Routine& r : routines) {
    co_await std::move(r);
    if (delayBetween > 0) co_await engine::Seconds(delayBetween);
  }
  if (completed) completed();
}

// ---- constant-speed moves --------------------------------------------------

template <typename Copy>
engine::RoutineHandle SimpleRoutineT<Copy>::MoveTowards(float start, float end,
                                                        FloatCallback onCallOnFrame,
                                                        Callback onFinished, float speed) {
  return Begin(MoveTowardsEnumerator(start, end, std::move(onCallOnFrame),
                                     Finish(std::move(onFinished)), speed));
}

template <typename Copy>
engine::RoutineHandle SimpleRoutineT<Copy>::MoveTowards(float start, float end,
                                                        FloatCallback onCallOnFrame,
                                                        Callback onFinished, SpeedFunction speed) {
  return Begin(MoveTowardsEnumerator(start, end, std::move(onCallOnFrame),
                                     Finish(std::move(onFinished)), std::move(speed)));
}

template <typename Copy>
engine::RoutineHandle SimpleRoutineT<Copy>::MoveTowards(engine::Vector3 start, engine::Vector3 end,
                                                        PointCallback onFrame, Callback onFinished,
                                                        float speed) {
  // Turns a speed in distance units per second into a fraction of the path per second, because the
  // shared loop runs from 0 to 1. A distance of 10 at speed 5 gives 0.5, so the move takes two
  // seconds.
  float distance = engine::Vector3::Distance(start, end);
  // Equal points: an unbounded speed reaches the end in the first frame.
  float normalized = distance > 0 ? speed / distance : std::numeric_limits<float>::infinity();
  // Captures by value, because this call returns long before the last frame is reported.
  FloatCallback report = [start, end, onFrame = std::move(onFrame)](float t) {
    if (onFrame) onFrame(engine::Vector3::LerpUnclamped(start, end, engine::mathf::Clamp01(t)));
  };
  return Begin(MoveTowardsEnumerator(0.f, 1.f, std::move(report), Finish(std::move(onFinished)),
                                     normalized));
}

template <typename Copy>
engine::RoutineHandle SimpleRoutineT<Copy>::MoveTowards(engine::Quaternion start,
                                                        engine::Quaternion end,
                                                        RotationCallback onFrame,
                                                        Callback onFinished,
                                                        float normalizedSpeed) {
  // The speed here is already a fraction of the turn per second: 0.5 takes two seconds however
  // large the rotation is.
  FloatCallback report = [start, end, onFrame = std::move(onFrame)](float t) {
    if (onFrame) onFrame(engine::Quaternion::Lerp(start, end, engine::mathf::Clamp01(t)));
  };
  return Begin(MoveTowardsEnumerator(0.f, 1.f, std::move(report), Finish(std::move(onFinished)),
                                     normalizedSpeed));
}

template <typename Copy>
engine::Routine SimpleRoutineT<Copy>::MoveTowardsEnumerator(float start, float end,
                                                            FloatCallback onCallOnFrame,
                                                            Callback onFinished, float speed) {
  // Wraps the fixed speed in a function so that both kinds of speed share one loop.
  co_await MoveTowardsEnumerator(start, end, std::move(onCallOnFrame), std::move(onFinished),
                                 SpeedFunction([speed](float) { return speed; }));
}

namespace {
// The direction comes from start and end, so a move from 10 to 4 is done at 4 but not at 5. It is
// false for any value when start equals end, which is why the callers deal with that case before
// they loop.
bool Reached(float start, float end, float v) {
  return (start < end && v >= end) || (start > end && v <= end);
}
}  // namespace

template <typename Copy>
engine::Routine SimpleRoutineT<Copy>::MoveTowardsEnumerator(float start, float end,
                                                            FloatCallback onCallOnFrame,
                                                            Callback onFinished,
                                                            SpeedFunction speed) {
  // The limit is the smallest positive float, so only a difference of zero passes. Such a move
  // finishes at once without a frame call; in the loop below it would never count as reached.
  if (std::fabs(end - start) < std::numeric_limits<float>::denorm_min()) {
    if (onFinished) onFinished();
    co_return;
  }
  // Without a speed function the value moves one unit per second.
  if (!speed) speed = [](float) { return 1.f; };
  float v = start;
  for (;;) {
    // The speed is asked for again each frame at the current value, so it can vary along the way.
    // The first step is taken before the first report: from 0 to 1 at speed 4 with frames of 0.1
    // seconds, the reports are 0.4, 0.8 and 1.
    float step = speed(v) * engine::Time::deltaTime();
    // Keep the comparison this way round. An infinite speed gives an infinite step, or NaN when
    // the frame time is zero, and both fail the test and land on the end.
    if (std::fabs(end - v) > step)
      v += end > v ? step : -step;
    else
      v = end;
    if (Reached(start, end, v)) {
      // The end value is reported before the finish callback, so the receiver always holds the
      // final value by then.
      if (onCallOnFrame) onCallOnFrame(end);
      if (onFinished) onFinished();
      co_return;
    }
    if (onCallOnFrame) onCallOnFrame(v);
    co_await engine::NextFrame();
  }
}

template <typename Copy>
engine::RoutineHandle SimpleRoutineT<Copy>::MoveTowardsAngle(float start, float end,
                                                             FloatCallback onCallOnFrame,
                                                             Callback onFinished, float speed) {
  return Begin(MoveTowardsAngleEnumerator(start, end, std::move(onCallOnFrame),
                                          Finish(std::move(onFinished)), speed));
}

template <typename Copy>
engine::Routine SimpleRoutineT<Copy>::MoveTowardsAngleEnumerator(float start, float end,
                                                                 FloatCallback onCallOnFrame,
                                                                 Callback onFinished, float speed) {
  // Only identical numbers finish here. Angles a full turn apart, such as 0 and 360, enter the
  // loop and end on the first frame with a positive step, because their reduced difference is 0.
  if (std::fabs(end - start) < std::numeric_limits<float>::denorm_min()) {
    if (onFinished) onFinished();
    co_return;
  }
  float v = start;
  for (;;) {
    float step = speed * engine::Time::deltaTime();
    float diff = end - v;
    // Takes whole turns out of the difference to leave 0 to 360. From 350 to 10 the difference is
    // -340, the floor gives -1, and the result is 20.
    float d = engine::mathf::Clamp(diff - std::floor(diff / 360.f) * 360.f, 0.f, 360.f);
    // More than half a turn is shorter the other way round: from 10 to 350 the difference of 340
    // becomes -20, so the angle falls.
    if (d > 180.f) d -= 360.f;
    // Sets the end value itself, because the running angle may be a full turn away from it. From
    // 350 to 10 it climbs towards 370, then switches to 10, the same direction, which is the
    // number Reached compares with.
    if (std::fabs(d) < step)
      v = end;
    else
      v += d > 0 ? step : -step;
    if (Reached(start, end, v)) {
      if (onCallOnFrame) onCallOnFrame(end);
      if (onFinished) onFinished();
      co_return;
    }
    if (onCallOnFrame) onCallOnFrame(v);
    co_await engine::NextFrame();
  }
}

// Both copies are instantiated here because the templates' bodies are not in the header.
template class SimpleRoutineT<BallSortCopy>;
template class SimpleRoutineT<ColorSortCopy>;

}  // namespace sortkit
