// The bubble wrap's place in the hub.
#include "shell/room/room.h"
#include "toys/tactile/wrap/content/wrap_scene.h"

namespace toys::wrap_content {
namespace {
const shell::room::Registration kWrapEntry{{.name = kWrapSceneName,
                                            .recipe = BuildWrapBubble,
                                            .label = "Bubble Wrap",
                                            .tab = shell::Tab::Toys}};
}  // namespace
}  // namespace toys::wrap_content
