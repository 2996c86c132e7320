#pragma once
// The tween playhead and the value tweens behind the Tween factories.
// Game code uses Tween / TweenHandle (tween.h); this header is for modules
// that add their own tween kinds.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/easing.h"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };
enum class RotateMode { Fast, FastBeyond360 };
enum class PathType { Linear, CatmullRom };

class TweenManager;

namespace tween_detail {

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Reads the start values; false when the target is gone.
  virtual bool Startup() { return true; }
  // Applies eased progress (0 start, 1 end) within loop `loop`.
  virtual void Apply(float eased, int loop) {
    (void)eased;
    (void)loop;
  }
  // Distance covered by one loop, for speed-based tweens.
  virtual float Distance() const { return 0.f; }
  virtual bool IsSequence() const { return false; }
  // Sequences: renders the children for timeline position `pos` of loop `loop`.
  virtual void RenderTimeline(int loop, double pos) {
    (void)loop;
    (void)pos;
  }
  virtual void ResetChildren() {}
  virtual void KillChildren() {}

  // Moves the playhead to `elapsed` (seconds since creation, delay included)
  // and applies it. `at_end`: the end has been reached going forward;
  // `at_start`: the start has been reached going backward.
  void Render(double elapsed, bool at_end, bool at_start);
  // Startup once (From() and speed-based need it early); false if the target is gone.
  bool EnsureStarted();
  bool TargetLost() const { return (has_target && !target) || (has_link && !link); }
  // Seconds of all loops after the delay (infinity for endless loops).
  double Span() const;
  double EndElapsed() const { return delay + Span(); }
  float EaseValue(float t) const;
  // Runs a callback unless killed; false when the tween is dead afterwards.
  bool Fire(const std::function<void()>& fn);
  void MarkKilled();

  TweenManager* manager = nullptr;
  TweenCore* parent = nullptr;  // the sequence holding it
  Ref<Object> target;
  const Object* target_ptr = nullptr;
  bool has_target = false;
  Ref<Object> link;
  bool has_link = false;
  std::string id;
  bool has_id = false;

  float duration = 0;  // one loop (a speed before startup when speed_based)
  float delay = 0;
  int loops = 1;  // -1: endless
  LoopType loop_type = LoopType::Restart;
  Ease ease = Ease::Unset;
  EaseParams ease_params;
  std::function<float(float)> custom_ease;
  bool unscaled = false;
  bool relative = false;
  bool from = false;
  bool speed_based = false;
  bool auto_kill = true;

  // Playhead: elapsed = anchor_elapsed + dir * (clock - anchor_clock).
  double anchor_clock = 0;
  double anchor_elapsed = 0;
  int dir = 1;
  double elapsed = 0;
  int completed_loops = 0;

  bool started = false;      // start values read
  bool start_fired = false;  // OnStart ran
  bool complete = false;
  bool playing = true;
  bool killed = false;
  bool detached = false;  // moved into a sequence

  std::function<void()> on_start, on_update, on_step, on_complete, on_rewind, on_kill;
};

// Linear blend with exact end points.
inline float Blend(float a, float b, float t) {
  if (t == 0.f) return a;
  if (t == 1.f) return b;
  return a + (b - a) * t;
}
inline int Blend(int a, int b, float t) {
  if (t == 0.f) return a;
  if (t == 1.f) return b;
  return mathf::RoundToInt(static_cast<float>(a) + static_cast<float>(b - a) * t);
}
inline Vector2 Blend(Vector2 a, Vector2 b, float t) {
  return {Blend(a.x, b.x, t), Blend(a.y, b.y, t)};
}
inline Vector3 Blend(Vector3 a, Vector3 b, float t) {
  return {Blend(a.x, b.x, t), Blend(a.y, b.y, t), Blend(a.z, b.z, t)};
}
inline Color Blend(Color a, Color b, float t) {
  return {Blend(a.r, b.r, t), Blend(a.g, b.g, t), Blend(a.b, b.b, t), Blend(a.a, b.a, t)};
}
inline float Size(float v) { return std::fabs(v); }
inline float Size(int v) { return std::fabs(static_cast<float>(v)); }
inline float Size(Vector2 v) { return v.Magnitude(); }
inline float Size(Vector3 v) { return v.Magnitude(); }
inline float Size(Color c) { return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a); }
inline Color Add(Color a, Color b) { return a + b; }
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
template <typename T>
T Add(T a, T b) {
  return a + b;
}
template <typename T>
T Sub(T a, T b) {
  return a - b;
}
template <typename T>
T Times(T v, int n) {
  if constexpr (std::is_same_v<T, Color>)
    return v * static_cast<float>(n);
  else if constexpr (std::is_same_v<T, int>)
    return v * n;
  else
    return v * static_cast<float>(n);
}

template <typename T>
constexpr bool kTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
    std::is_same_v<T, Vector3> || std::is_same_v<T, Color>;

// A value read through a getter and written through a setter.
template <typename T>
class ValueTween : public TweenCore {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float seconds)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {
    duration = seconds;
  }
  bool Startup() override {
    T current = getter_ ? getter_() : T{};
    T end = relative ? Add(current, end_) : end_;
    if (from) {
      start_ = end;
      end_ = current;
    } else {
      start_ = current;
      end_ = end;
    }
    return true;
  }
  void Apply(float eased, int loop) override {
    if (!setter_) return;
    if (loop > 0 && loop_type == LoopType::Incremental) {
      T change = Sub(end_, start_);
      setter_(Add(Blend(start_, end_, eased), Times(change, loop)));
    } else {
      setter_(Blend(start_, end_, eased));
    }
  }
  float Distance() const override { return Size(Sub(end_, start_)); }
  const T& start() const { return start_; }
  const T& end() const { return end_; }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_;
};

}  // namespace tween_detail
}  // namespace engine
