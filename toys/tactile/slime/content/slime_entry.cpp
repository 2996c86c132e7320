// The slime toy's place in the hub.
#include "shell/room/room.h"
#include "toys/tactile/slime/content/slime_scene.h"

namespace slime::content {
namespace {
const shell::room::Registration kSlimyEntry{{.name = kSlimySceneName,
                                             .recipe = BuildSlimyScene,
                                             .label = "Slime",
                                             .tab = shell::Tab::Toys}};
}  // namespace
}  // namespace slime::content
