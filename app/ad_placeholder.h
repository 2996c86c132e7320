#pragma once
// In the window, a full-screen ad of the simulated ad network is drawn as a
// placeholder with a close button (and, for a rewarded ad, the time left
// until it pays). The game underneath takes no pointer input while it is up.
#include "engine/core/engine.h"

namespace app {

void InstallAdPlaceholder(engine::Engine& engine);

}  // namespace app
