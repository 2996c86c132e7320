#include "shell/vibration.h"

namespace shell {

void Vibration::Vibrate(int64_t) {}
void Vibration::Cancel() {}

}  // namespace shell
