/*
 * Turns one 64-bit seed into a replayable stream of integers, floats and points. The number
 * methods and the point methods all draw on Next(), which advances four words of state. A replay
 * therefore needs the same seed and the same order of calls, since rejection loops take a varying
 * number of draws.
 */
#include "engine/random/random.h"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

// SplitMix advances `seed` by reference, so the four words differ even for seed 0 and the state is
// never all zero, which Next() could not leave.
void RandomSource::Seed(uint64_t seed) {
  for (uint64_t& s : s_) s = SplitMix(seed);
}

// xoshiro256**
uint64_t RandomSource::Next() {
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

float RandomSource::Value() {
  // 24 bits spread over [0, 1], both ends included.
  return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

int RandomSource::Range(int min, int max_exclusive) {
  if (max_exclusive <= min) return min;
  // Widening to 64 bits first keeps the subtraction from overflowing when the bounds span the
  // whole int range.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max_exclusive) - min);
  // Rejection keeps the result unbiased.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = Next();
  while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float RandomSource::Range(float min, float max) { return min + (max - min) * Value(); }

Vector2 RandomSource::InsideUnitCircle() {
  for (;;) {
    // Braced initialisers run left to right, so x takes the first draw on any compiler.
    Vector2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (p.x * p.x + p.y * p.y <= 1.f) return p;
  }
}

Vector3 RandomSource::InsideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
  }
}

RandomSource& Random::Source() {
  static RandomSource source(1);
  return source;
}

}  // namespace engine
