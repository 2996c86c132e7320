// Built when the UI module is not part of the build: there is nothing to draw.
#include "platform/headless/ui_drawer.h"

namespace platform {
void DrawUi(engine::Engine&, UiDrawContext&) {}
}  // namespace platform
