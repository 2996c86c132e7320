#pragma once
#include <span>
#include <utility>

#include "engine/random/random.h"

namespace blockpuzzle {

// Shuffles in place from the back (Fisher-Yates): while n > 1, swap item n - 1 with a
// uniformly drawn item in [0, n), then n - 1. Lists of 0 or 1 items stay as they are.
template <typename T>
void Shuffle(std::span<T> list, engine::RandomSource& random) {
  for (int n = static_cast<int>(list.size()); n > 1; --n) {
    int k = random.Range(0, n);
    std::swap(list[k], list[n - 1]);
  }
}

}  // namespace blockpuzzle
