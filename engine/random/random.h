#pragma once
// The one seedable random source. Its results depend only on the seed, never
// on the standard library's distributions, so runs replay on any machine.
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t Next();                        // 64 random bits
  float Value();                          // [0, 1]
  int Range(int min, int max_exclusive);  // [min, max); returns min when max <= min
  float Range(float min, float max);      // [min, max]
  Vector2 InsideUnitCircle();
  Vector3 InsideUnitSphere();

 private:
  uint64_t s_[4];
};

// The engine's shared source. Engine seeds it; tests and --seed make it replay.
class Random {
 public:
  static RandomSource& Source();
  static void Seed(uint64_t seed) { Source().Seed(seed); }
  static float Value() { return Source().Value(); }
  static int Range(int min, int max_exclusive) { return Source().Range(min, max_exclusive); }
  static float Range(float min, float max) { return Source().Range(min, max); }
  static Vector2 InsideUnitCircle() { return Source().InsideUnitCircle(); }
  static Vector3 InsideUnitSphere() { return Source().InsideUnitSphere(); }
};

}  // namespace engine
