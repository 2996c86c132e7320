/*
 * Two stateless helpers: a linear remap that guards its own division, and a switch that clears one
 * component of its by-value copy of a vector.
 */
#include "toys/tactile/base/pellan_framework.h"

#include "engine/log/log.h"

namespace toys {

float PellanFramework::Map(float valore, float min1, float max1, float min2, float max2) {
  if (max1 == min1) {
    engine::Log::Errorf("PellanFramework.Map: the range [", min1, ", ", max1, "] is empty; giving ",
                        min2);
    return min2;
  }
  // Reversed ranges work too: Map(2, 4, 0, 0, 1) is (2 - 4) / (0 - 4) = 0.5.
  return (valore - min1) / (max1 - min1) * (max2 - min2) + min2;
}

engine::Vector3 PellanFramework::AzzeraAsse(engine::Vector3 v, Asse asse) {
  switch (asse) {
    case Asse::x:
      v.x = 0;
      break;
    case Asse::y:
      v.y = 0;
      break;
    case Asse::z:
      v.z = 0;
      break;
  }
  return v;
}

}  // namespace toys
