/*
 * Keeps keys in time order and evaluates the curve through them, as cubic segments or as held
 * steps. The constructors, factories and edits all leave the keys sorted, because Evaluate finds
 * its segment by binary search. Evaluate first brings a time outside the keys into range with
 * Wrap, then blends the values and tangents of the two keys around it.
 */
#include "engine/anim/curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { Sort(); }
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

void AnimationCurve::Sort() {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Smooth(std::initializer_list<std::pair<float, float>> points) {
  AnimationCurve c;
  for (auto& [t, v] : points) c.keys_.push_back(Keyframe(t, v));
  c.Sort();
  c.SmoothAllTangents();
  return c;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal tangents at this slope reduce the cubic to a straight line: (0, 0) to (0.5, 5) gives
  // slope 10. Equal times get slope 0 to avoid dividing by zero.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
  return AnimationCurve({Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  // Two-argument keys have zero tangents, which makes the ease: from (0, 0) to (1, 1), time 0.25
  // gives 0.15625.
  return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Stepped(std::initializer_list<std::pair<float, float>> points) {
  AnimationCurve c;
  for (auto& [t, v] : points) c.keys_.push_back(Keyframe(t, v));
  c.Sort();
  c.stepped_ = true;
  return c;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  for (const Keyframe& k : keys_)
    if (k.time == key.time) return -1;
  auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  int index = static_cast<int>(it - keys_.begin());
  keys_.insert(it, key);
  return index;
}

int AnimationCurve::AddKey(float time, float value) {
  int index = AddKey(Keyframe(time, value));
  if (index < 0) return index;
  // A middle key's slope depends on its neighbours, so the keys on both sides are renewed as well,
  // replacing any tangents set on them by hand.
  for (int i = std::max(0, index - 1); i <= std::min(length() - 1, index + 1); ++i)
    SmoothTangents(i);
  return index;
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  keys_.erase(keys_.begin() + index);
}

void AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= length()) return;
  keys_[static_cast<size_t>(index)] = key;
  // Sorting may place the key at another index, so the caller's index can then refer to a
  // different key.
  Sort();
}

void AnimationCurve::SmoothTangents(int index) {
  if (index < 0 || index >= length()) return;
  Keyframe& k = keys_[static_cast<size_t>(index)];
  float slope = 0.f;
  // End keys keep slope 0. For values 0, 5, 4 at times 0, 1, 2 the middle slope is (4 - 0) / 2 =
  // 2.
  if (index > 0 && index < length() - 1) {
    const Keyframe& a = keys_[static_cast<size_t>(index - 1)];
    const Keyframe& b = keys_[static_cast<size_t>(index + 1)];
    if (b.time > a.time) slope = (b.value - a.value) / (b.time - a.time);
  }
  k.inTangent = k.outTangent = slope;
}

void AnimationCurve::SmoothAllTangents() {
  for (int i = 0; i < length(); ++i) SmoothTangents(i);
}

namespace {

float Wrap(float t, float start, float end, WrapMode mode) {
  float len = end - start;
  if (len <= 0.f) return start;
  switch (mode) {
    case WrapMode::Loop: {
      // fmod keeps the sign of its input, hence the correction: over [0, 2], time -0.5 becomes
      // 1.5.
      float x = std::fmod(t - start, len);
      if (x < 0) x += len;
      return start + x;
    }
    case WrapMode::PingPong: {
      // One cycle runs there and back, twice the length: over [0, 2], time 3 is on the way back
      // and gives 1.
      float x = std::fmod(t - start, 2.f * len);
      if (x < 0) x += 2.f * len;
      return start + (x <= len ? x : 2.f * len - x);
    }
    case WrapMode::Clamp:
      break;
  }
  return std::clamp(t, start, end);
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.f;
  // NaN must stop here: it compares false with every key, so the search below would return the end
  // iterator.
  if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
  float start = keys_.front().time, end = keys_.back().time;
  // Infinity goes to the nearer end before wrapping, since fmod of infinity is NaN.
  if (std::isinf(time)) time = time > 0 ? end : start;
  if (time < start)
    time = Wrap(time, start, end, preWrapMode);
  else if (time > end)
    time = Wrap(time, start, end, postWrapMode);
  // Past these two returns the time lies strictly between the first and last key, so both the
  // found key and the one before it exist.
  if (time <= start) return keys_.front().value;
  if (time >= end) return keys_.back().value;
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  if (stepped_) return a.value;
  float dt = b.time - a.time;
  if (dt <= 0.f) return b.value;
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;  // a step key
  // s runs from 0 to 1 across the segment, so the tangents, which are slopes over time, are
  // multiplied by dt below.
  float s = (time - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
