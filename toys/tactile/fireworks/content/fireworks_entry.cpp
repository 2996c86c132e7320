// The fireworks' place in the hub.
#include "shell/room/room.h"
#include "toys/tactile/fireworks/content/fireworks_scene.h"

namespace toys::fireworks_content {
namespace {
// Constructing this constant at program start gives the hub the scene's name, builder, label and
// tab, so nothing here has to call it.
const shell::room::Registration kFireworkEntry{{.name = kFireworkSceneName,
                                                .recipe = BuildFirework,
                                                .label = "Fireworks",
                                                .tab = shell::Tab::Toys}};
}  // namespace
}  // namespace toys::fireworks_content
