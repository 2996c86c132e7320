#pragma once
// Tweens: values driven from a start to an end over time with an ease.
//
//   Tween::Move(transform, {0, 2, 0}, 0.3f).SetEase(Ease::OutQuad).SetDelay(0.1f)
//       .OnComplete([this] { Arrived(); });
//
// Every factory returns a TweenHandle, a weak handle: it reads as inactive
// once the tween has been killed or has completed (and was auto-killed), and
// every call on an inactive handle does nothing.
//
// Timing. Tweens are advanced by the TweenManager in the Tweens phase of the
// frame, before routines resume. A tween runs on scaled time unless
// SetUpdate(true) puts it on unscaled time. Its clock starts when it is
// created, so a tween of d seconds made at the same moment as a routine that
// waits d seconds completes on the same frame as that wait ends, and its
// completion callbacks run before the routine resumes.
//
// Start values are read when the tween starts (after its delay), not when it
// is made; From() and the speed-based mode are the exceptions noted below.
//
// Targets. Tweens made on a transform have it as their target; generic
// getter/setter tweens can be given one with SetTarget. Once its target (or
// the object given to SetLink) is destroyed, a tween stops silently: no more
// updates and no callbacks. Kill(target) and Complete(target) act on the
// tweens of a target that are not inside a sequence.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween_core.h"

namespace engine {

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(const std::shared_ptr<tween_detail::TweenCore>& core) : core_(core) {}

  // Settings (chainable). Ease, delay, loops, relative, speed-based and the
  // update clock take effect only before the tween starts.
  TweenHandle& SetEase(Ease ease);
  // Back eases: overshoot; Elastic: amplitude; Flash: number of flashes.
  TweenHandle& SetEase(Ease ease, float overshoot_or_amplitude);
  // Elastic: amplitude and period.
  TweenHandle& SetEase(Ease ease, float amplitude, float period);
  // A curve over its key range (usually time 0..1) mapping progress to value.
  TweenHandle& SetEase(const AnimationCurve& curve);
  TweenHandle& SetEase(std::function<float(float)> ease);
  TweenHandle& SetDelay(float seconds);
  // loops: number of plays, -1 for endless. Yoyo plays every second loop
  // backward; Incremental adds the change again on each loop.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: unscaled time (runs at time scale 0).
  TweenHandle& SetUpdate(bool unscaled);
  TweenHandle& SetId(std::string id);
  TweenHandle& SetTarget(Object* target);
  // Stops the tween silently once `owner` is destroyed.
  TweenHandle& SetLink(Object* owner);
  // The end value is an offset from the start value.
  TweenHandle& SetRelative(bool relative = true);
  // The duration given to the factory is a speed in units per second; the
  // duration becomes the distance covered over that speed when it starts.
  TweenHandle& SetSpeedBased(bool speed_based = true);
  // false: the tween stays alive after completing so it can be replayed.
  TweenHandle& SetAutoKill(bool auto_kill);
  // Plays from the given end value to the current value: reads the current
  // value now, jumps to the end value at once and tweens back. Call it after
  // SetRelative when both are used.
  TweenHandle& From();

  TweenHandle& OnStart(std::function<void()> fn);
  TweenHandle& OnUpdate(std::function<void()> fn);
  TweenHandle& OnStepComplete(std::function<void()> fn);  // at the end of every loop
  TweenHandle& OnComplete(std::function<void()> fn);
  TweenHandle& OnRewind(std::function<void()> fn);  // played backward to its start
  TweenHandle& OnKill(std::function<void()> fn);

  // Control.
  void Kill(bool complete = false);
  // Goes to the end at once and runs the completion (no effect on endless loops).
  void Complete();
  void Pause();
  void Play();
  void PlayForward();
  void PlayBackward();
  // From the start again (the start values read the first time), with its delay.
  void Restart(bool include_delay = true);
  // Back to the start values, paused.
  void Rewind();

  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsBackwards() const;
  // Seconds of one loop (or of all loops; -1 for endless).
  float Duration(bool include_loops = true) const;
  // Seconds played, delay excluded.
  float Elapsed(bool include_loops = true) const;
  int CompletedLoops() const;
  float Delay() const;
  const std::string* id() const;

  explicit operator bool() const { return IsActive(); }
  bool operator==(const TweenHandle& o) const { return core_.lock() == o.core_.lock(); }

  std::shared_ptr<tween_detail::TweenCore> core() const { return core_.lock(); }

 protected:
  std::weak_ptr<tween_detail::TweenCore> core_;
};

// A sequence: tweens and callbacks placed on one timeline. Tweens added to a
// sequence belong to it (they no longer run on their own, and are killed
// with it). Children are visited in the order of their start time (then in
// the order they were added), so a callback appended after a tween runs
// after that tween completes.
class SequenceHandle : public TweenHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(const std::shared_ptr<tween_detail::TweenCore>& core)
      : TweenHandle(core) {}
  // At the end of the timeline.
  SequenceHandle& Append(TweenHandle tween);
  // At the start of the last appended or joined tween.
  SequenceHandle& Join(TweenHandle tween);
  // At the start of the timeline.
  SequenceHandle& Prepend(TweenHandle tween);
  SequenceHandle& Insert(float at, TweenHandle tween);
  SequenceHandle& AppendCallback(std::function<void()> fn);
  SequenceHandle& InsertCallback(float at, std::function<void()> fn);
  SequenceHandle& AppendInterval(float seconds);
  SequenceHandle& PrependInterval(float seconds);
};

class Tween {
 public:
  // World and local moves; single-axis variants keep the other axes.
  static TweenHandle Move(Transform& t, Vector3 to, float duration);
  static TweenHandle MoveX(Transform& t, float to, float duration);
  static TweenHandle MoveY(Transform& t, float to, float duration);
  static TweenHandle MoveZ(Transform& t, float to, float duration);
  static TweenHandle LocalMove(Transform& t, Vector3 to, float duration);
  static TweenHandle LocalMoveX(Transform& t, float to, float duration);
  static TweenHandle LocalMoveY(Transform& t, float to, float duration);
  static TweenHandle LocalMoveZ(Transform& t, float to, float duration);
  // Anchored position of a rect transform.
  static TweenHandle AnchorPos(RectTransform& t, Vector2 to, float duration);
  static TweenHandle AnchorPosX(RectTransform& t, float to, float duration);
  static TweenHandle AnchorPosY(RectTransform& t, float to, float duration);
  // Local scale.
  static TweenHandle Scale(Transform& t, Vector3 to, float duration);
  static TweenHandle Scale(Transform& t, float to, float duration);
  static TweenHandle ScaleX(Transform& t, float to, float duration);
  static TweenHandle ScaleY(Transform& t, float to, float duration);
  static TweenHandle ScaleZ(Transform& t, float to, float duration);
  // Rotation to Euler angles (degrees). Fast takes the short way on each
  // axis; FastBeyond360 (and any relative rotation) turns by the full
  // difference, so 720 turns twice.
  static TweenHandle Rotate(Transform& t, Vector3 euler, float duration,
                            RotateMode mode = RotateMode::Fast);
  static TweenHandle LocalRotate(Transform& t, Vector3 euler, float duration,
                                 RotateMode mode = RotateMode::Fast);
  // From the current position through the waypoints, at an even speed along
  // the path (linear legs or a Catmull-Rom curve).
  static TweenHandle Path(Transform& t, std::vector<Vector3> waypoints, float duration,
                          PathType type = PathType::Linear);
  static TweenHandle LocalPath(Transform& t, std::vector<Vector3> waypoints, float duration,
                               PathType type = PathType::Linear);

  // Any value through a getter and a setter: T is float, int, Vector2,
  // Vector3 or Color (taken from `to`).
  template <typename T>
  static TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                        std::type_identity_t<std::function<void(T)>> setter, T to, float duration) {
    static_assert(tween_detail::kTweenable<T>,
                  "tweens drive float, int, Vector2, Vector3 or Color");
    return Add(std::make_shared<tween_detail::ValueTween<T>>(std::move(getter), std::move(setter),
                                                             to, duration));
  }
  // A colour's alpha through a colour getter and setter (fades).
  static TweenHandle Fade(std::function<Color()> getter, std::function<void(Color)> setter,
                          float to_alpha, float duration);
  static TweenHandle ColorTo(std::function<Color()> getter, std::function<void(Color)> setter,
                             Color to, float duration);
  // A value from `from` to `to`, handed to `on_value` at every step.
  static TweenHandle Value(float from, float to, float duration,
                           std::function<void(float)> on_value);
  static TweenHandle Value(int from, int to, float duration, std::function<void(int)> on_value);
  // Calls `fn` after `delay` seconds.
  static TweenHandle DelayedCall(float delay, std::function<void()> fn, bool unscaled = false);
  static SequenceHandle Sequence();

  // Acting on many. Each returns the number of tweens it touched.
  static int Kill(const Object* target, bool complete = false);
  static int KillById(std::string_view id, bool complete = false);
  static int KillAll(bool complete = false);
  static int Complete(const Object* target);
  static int CompleteById(std::string_view id);
  static int Pause(const Object* target);
  static int Play(const Object* target);
  static int PauseAll();
  static int PlayAll();
  static bool IsTweening(const Object* target, bool playing_only = false);
  static int ActiveCount();
  static int PlayingCount();

  static TweenHandle Add(std::shared_ptr<tween_detail::TweenCore> core);
};

// The per-engine tween list, updated in the Tweens phase.
class TweenManager : public Service {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager() override;

  TweenHandle Add(std::shared_ptr<tween_detail::TweenCore> core);
  void Update();
  // The clock a tween runs on (scaled or unscaled seconds since start).
  double Clock(bool unscaled) const;

  int Kill(const std::function<bool(const tween_detail::TweenCore&)>& match, bool complete);
  int ForEach(const std::function<bool(const tween_detail::TweenCore&)>& match,
              const std::function<void(tween_detail::TweenCore&)>& fn);
  int activeCount() const;
  int playingCount() const;
  // Removes a tween from the top-level list (it joined a sequence).
  void Detach(tween_detail::TweenCore& core);

 private:
  void Compact();
  Engine& engine_;
  int hook_ = 0;
  std::vector<std::shared_ptr<tween_detail::TweenCore>> tweens_;
  int updating_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
