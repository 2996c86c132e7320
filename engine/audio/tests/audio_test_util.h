#pragma once
// Helpers shared by the audio tests: test clips and signal measurements.
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::audio_test {

inline AudioClipPtr Sine(std::string name, float hz, float seconds, float amplitude = 0.5f,
                         int rate = kAudioRate) {
  std::vector<float> d(static_cast<size_t>(std::lround(seconds * rate)));
  for (size_t i = 0; i < d.size(); ++i)
    d[i] = amplitude * static_cast<float>(std::sin(2 * 3.14159265358979 * hz * i / rate));
  return AudioClip::Create(std::move(name), 1, rate, std::move(d));
}

// A clip of `seconds` at a constant level (easy to reason about in the mix).
inline AudioClipPtr Flat(std::string name, float seconds, float level = 0.25f) {
  return AudioClip::Create(
      std::move(name), 1, kAudioRate,
      std::vector<float>(static_cast<size_t>(std::lround(seconds * kAudioRate)), level));
}

inline double Rms(const std::vector<float>& v, size_t begin = 0, size_t end = 0) {
  if (end == 0 || end > v.size()) end = v.size();
  double sum = 0;
  for (size_t i = begin; i < end; ++i) sum += double{v[i]} * v[i];
  return end > begin ? std::sqrt(sum / (end - begin)) : 0;
}

inline float PeakOf(const std::vector<float>& v) {
  float p = 0;
  for (float s : v) p = std::max(p, std::abs(s));
  return p;
}

// Sign changes in every `stride`-th value from `begin` to `end`.
inline int ZeroCrossings(const std::vector<float>& v, size_t begin, size_t end, size_t stride = 1) {
  int n = 0;
  for (size_t i = begin + stride; i < end && i < v.size(); i += stride)
    if ((v[i - stride] < 0) != (v[i] < 0)) ++n;
  return n;
}

inline double Dbfs(float peak) { return 20.0 * std::log10(std::max(peak, 1e-9f)); }

}  // namespace engine::audio_test
