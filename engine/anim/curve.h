#pragma once
// Keyframe curves: a curve through (time, value) keys with in and out
// tangents, evaluated at any time. Between two keys the curve is a cubic
// Hermite segment; outside the key range the wrap modes decide (hold the end
// value, loop, or ping-pong).
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
  Keyframe() = default;
  Keyframe(float t, float v) : time(t), value(v) {}
  Keyframe(float t, float v, float in, float out)
      : time(t), value(v), inTangent(in), outTangent(out) {}
};

enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys as given (tangents included), sorted by time.
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A curve through the points with automatic tangents: zero slope at the
  // first and last key, a smooth slope at each middle key (the slope between
  // its neighbours).
  static AnimationCurve Smooth(std::initializer_list<std::pair<float, float>> points);
  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // A constant value over [t0, t1].
  static AnimationCurve Constant(float t0, float t1, float value);
  // From (t0, v0) to (t1, v1) with zero slope at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // Steps: each key's value holds until the next key.
  static AnimationCurve Stepped(std::initializer_list<std::pair<float, float>> points);

  // Adds a key with automatic tangents (its neighbours' tangents are renewed
  // too); returns its index, or -1 when a key already stands at that time.
  int AddKey(float time, float value);
  // Adds a key with the tangents it carries; returns its index or -1.
  int AddKey(const Keyframe& key);
  void RemoveKey(int index);
  void MoveKey(int index, const Keyframe& key);
  // Automatic tangent for one key, or for all of them.
  void SmoothTangents(int index);
  void SmoothAllTangents();

  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  const Keyframe& operator[](int i) const { return keys_[static_cast<size_t>(i)]; }
  // First and last key time (0 with no keys).
  float startTime() const { return keys_.empty() ? 0.f : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0.f : keys_.back().time; }

  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

 private:
  void Sort();
  std::vector<Keyframe> keys_;
  bool stepped_ = false;  // internal: keys hold their value (Stepped)
};

}  // namespace engine
