// The hydraulic press's place in the hub.
#include "shell/room/room.h"
#include "toys/tactile/press/content/press_scene.h"

namespace toys::press::content {
namespace {
const shell::room::Registration kEntry{{.name = kSceneName,
                                        .recipe = BuildHydrolicPress,
                                        .label = "Hydraulic Press",
                                        .tab = shell::Tab::Toys}};
}  // namespace
}  // namespace toys::press::content
