#pragma once
// Two static helpers of the toys: a range remap and an axis eraser.
#include "engine/core/math.h"

namespace toys {

class PellanFramework {
 public:
  enum class Asse { x = 0, y = 1, z = 2 };

  // `valore` moved from the range [min1, max1] to [min2, max2], unclamped. An
  // empty first range (max1 == min1) gives min2, with a logged error.
  static float Map(float valore, float min1, float max1, float min2, float max2);
  // The vector with the named axis set to 0; any other value leaves it as it is.
  static engine::Vector3 AzzeraAsse(engine::Vector3 vector3, Asse asseDaEscludere);
};

}  // namespace toys
