// The piano's place in the hub.
#include "shell/room/room.h"
#include "toys/tactile/piano/content/piano_scene.h"

namespace toys::piano_content {
namespace {
const shell::room::Registration kPianoEntry{{.name = kPianoSceneName,
                                             .recipe = BuildPianoScene,
                                             .label = "Piano",
                                             .tab = shell::Tab::Toys}};
}  // namespace
}  // namespace toys::piano_content
