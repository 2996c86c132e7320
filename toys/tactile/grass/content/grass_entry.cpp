// The grass cutting's place in the hub.
#include "shell/room/room.h"
#include "toys/tactile/grass/content/grass_scene.h"

namespace toys::grass_content {
namespace {
const shell::room::Registration kGrassEntry{{.name = kGrassSceneName,
                                             .recipe = BuildGoFarming,
                                             .label = "Grass Cutting",
                                             .tab = shell::Tab::Toys}};
}  // namespace
}  // namespace toys::grass_content
