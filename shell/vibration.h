#pragma once
// The app's vibration interface. This platform has no vibrator: both
// operations do nothing, and callers expect no result and no failure.
#include <cstdint>

namespace shell {

class Vibration {
 public:
  static void Vibrate(int64_t milliseconds);
  static void Cancel();
};

}  // namespace shell
