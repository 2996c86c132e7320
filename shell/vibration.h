#pragma once
// The app's vibration interface. This platform has no vibrator: both
// operations do nothing, and callers expect no result and no failure. What
// was asked is remembered, so tests can see the calls.
#include <cstdint>

namespace shell {

class Vibration {
 public:
  static void Vibrate(int64_t milliseconds);
  static void Cancel();

  // The calls made in this process (since the last ClearRecord).
  struct Record {
    int vibrations = 0;
    int64_t lastMilliseconds = 0;
    int cancels = 0;
  };
  static Record record();
  static void ClearRecord();
};

}  // namespace shell
