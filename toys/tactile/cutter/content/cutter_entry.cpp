// The vegetable cutter's place in the hub.
#include "shell/room/room.h"
#include "toys/tactile/cutter/content/cutter_scene.h"

namespace toys::cutter::content {
namespace {
const shell::room::Registration kEntry{{.name = kSceneName,
                                        .recipe = BuildCutterVegetable,
                                        .label = "Veggie Cutter",
                                        .tab = shell::Tab::Toys}};
}  // namespace
}  // namespace toys::cutter::content
