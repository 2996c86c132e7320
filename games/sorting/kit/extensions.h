#pragma once
// Small pure helpers of the kit: a colour with another alpha, a vector with
// one component replaced, and a uniform pick from a sequence.
#include <iterator>
#include <vector>

#include "engine/core/math.h"
#include "engine/log/log.h"
#include "engine/random/random.h"

namespace sortkit {

inline engine::Color WithAlpha(engine::Color c, float a) {
  c.a = a;
  return c;
}
inline engine::Vector3 WithZ(engine::Vector3 v, float z) {
  v.z = z;
  return v;
}
inline engine::Vector3 WithY(engine::Vector3 v, float y) {
  v.y = y;
  return v;
}
inline engine::Vector2 WithX(engine::Vector2 v, float x) {
  v.x = x;
  return v;
}

// Copies the sequence, draws an index uniformly from 0 .. count - 1 and
// returns that element. An empty sequence is a usage error: it is logged,
// `index` is -1 and a default element is returned.
template <typename Range>
auto GetRandom(const Range& sequence, int& index) {
  using Element = std::decay_t<decltype(*std::begin(sequence))>;
  std::vector<Element> items(std::begin(sequence), std::end(sequence));
  if (items.empty()) {
    engine::Log::Error("GetRandom: the sequence is empty");
    index = -1;
    return Element{};
  }
  index = engine::Random::Range(0, static_cast<int>(items.size()));
  return items[static_cast<size_t>(index)];
}

template <typename Range>
auto GetRandom(const Range& sequence) {
  int index = 0;
  return GetRandom(sequence, index);
}

}  // namespace sortkit
